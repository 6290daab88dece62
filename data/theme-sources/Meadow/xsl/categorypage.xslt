<?xml version="1.0" encoding="UTF-8"?>
<!-- Meadow: every product group with its products. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="layout.xsl"/>

  <xsl:variable name="self" select="$pages[id = 2]"/>

  <xsl:template match="/">
    <xsl:call-template name="page">
      <xsl:with-param name="current" select="'category'"/>
      <xsl:with-param name="description" select="concat($self/metadescription, substring($shop/header/description, 1 div (normalize-space($self/metadescription) = '')))"/>
      <xsl:with-param name="keywords" select="concat($self/metakeywords, substring($shop/header/keywords, 1 div (normalize-space($self/metakeywords) = '')))"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="title">
    <xsl:choose>
      <xsl:when test="normalize-space($self/name) != ''"><xsl:call-template name="text"><xsl:with-param name="s" select="$self/name"/></xsl:call-template></xsl:when>
      <xsl:otherwise><xsl:value-of select="$t.categories"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="content">
    <h1 dir="auto"><xsl:call-template name="isolated"><xsl:with-param name="s"><xsl:call-template name="title"/></xsl:with-param></xsl:call-template></h1>
    <xsl:if test="not($groups)"><p class="empty"><xsl:value-of select="$t.noProducts"/></p></xsl:if>
    <xsl:for-each select="$groups">
      <xsl:variable name="group" select="."/>
      <!-- The group's products are looked up in the input, then the section
           is written with the group as its context again. -->
      <xsl:for-each select="$inputRoot">
        <xsl:variable name="all" select="key('productsByGroup', $group/id)"/>
        <xsl:for-each select="$group">
          <xsl:variable name="href" select="concat(grouphref, id, '.', $ext)"/>
          <section class="group-section" aria-labelledby="group-{id}">
            <div class="section-head">
              <h2 id="group-{id}" dir="auto"><a href="{$href}"><xsl:call-template name="shown"><xsl:with-param name="s" select="name"/></xsl:call-template></a></h2>
              <a class="see-all" href="{$href}"><xsl:value-of select="$t.seeAll"/></a>
            </div>
            <xsl:if test="$shop/showcategoryproducts = '1'">
              <xsl:choose>
                <xsl:when test="$shop/categorypage5items = '1'">
                  <xsl:call-template name="grid"><xsl:with-param name="products" select="$all[position() &lt;= 5]"/></xsl:call-template>
                </xsl:when>
                <xsl:when test="$shop/categorypagefeatured = '1'">
                  <xsl:call-template name="grid"><xsl:with-param name="products" select="$all[information/showincategory = '1']"/></xsl:call-template>
                </xsl:when>
                <xsl:otherwise>
                  <xsl:call-template name="grid"><xsl:with-param name="products" select="$all"/></xsl:call-template>
                </xsl:otherwise>
              </xsl:choose>
            </xsl:if>
          </section>
        </xsl:for-each>
      </xsl:for-each>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>

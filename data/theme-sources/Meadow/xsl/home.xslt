<?xml version="1.0" encoding="UTF-8"?>
<!-- Meadow: the shop's home page (index). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="layout.xsl"/>

  <xsl:variable name="self" select="$pages[id = 1]"/>

  <xsl:template match="/">
    <xsl:call-template name="page">
      <xsl:with-param name="current" select="'index'"/>
      <xsl:with-param name="description" select="concat($self/metadescription, substring($shop/header/description, 1 div (normalize-space($self/metadescription) = '')))"/>
      <xsl:with-param name="keywords" select="concat($self/metakeywords, substring($shop/header/keywords, 1 div (normalize-space($self/metakeywords) = '')))"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="title"><xsl:call-template name="text"><xsl:with-param name="s" select="$self/name"/></xsl:call-template></xsl:template>

  <xsl:template name="content">
    <section class="hero">
      <h1 dir="auto"><xsl:call-template name="isolated"><xsl:with-param name="s"><xsl:call-template name="shopName"/></xsl:with-param></xsl:call-template></h1>
      <xsl:if test="normalize-space($shop/header/description) != ''">
        <p><xsl:call-template name="text"><xsl:with-param name="s" select="$shop/header/description"/></xsl:call-template></p>
      </xsl:if>
    </section>
    <xsl:if test="$shop/showhomeproducts = '1'">
      <xsl:variable name="starred" select="$inputProducts[information/isstarred = '1']"/>
      <section aria-labelledby="featured-title">
        <h2 id="featured-title"><xsl:value-of select="$t.featured"/></h2>
        <xsl:choose>
          <xsl:when test="$starred">
            <xsl:call-template name="grid"><xsl:with-param name="products" select="$starred"/></xsl:call-template>
          </xsl:when>
          <xsl:otherwise>
            <xsl:call-template name="grid"><xsl:with-param name="products" select="$inputProducts[position() &lt;= 8]"/></xsl:call-template>
          </xsl:otherwise>
        </xsl:choose>
      </section>
    </xsl:if>
    <xsl:if test="$groups">
      <section aria-labelledby="groups-title">
        <h2 id="groups-title"><xsl:value-of select="$t.ourCategories"/></h2>
        <ul class="groups">
          <xsl:for-each select="$groups">
            <xsl:variable name="id" select="id"/>
            <li>
              <a href="{concat(grouphref, id, '.', $ext)}">
                <span class="group-name" dir="auto"><xsl:call-template name="shown"><xsl:with-param name="s" select="name"/></xsl:call-template></span>
                <span class="group-count"><xsl:for-each select="$inputRoot"><xsl:value-of select="count(key('productsByGroup', $id))"/></xsl:for-each></span>
              </a>
            </li>
          </xsl:for-each>
        </ul>
      </section>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>

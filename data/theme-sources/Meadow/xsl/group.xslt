<?xml version="1.0" encoding="UTF-8"?>
<!-- Meadow: the page of one product group. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="layout.xsl"/>

  <xsl:variable name="self" select="$groups[id = $groupID]"/>
  <xsl:variable name="products" select="/root/product[internal/groupid = $groupID]"/>
  <!-- A group the shop does not show (its last product taken out, or not
       published, or an id that was never a group's) is not offered: an old
       link reads so, as of a product no longer there, not that the shop has
       nothing. -->
  <xsl:variable name="offered" select="$self or $products"/>

  <xsl:template match="/">
    <xsl:call-template name="page">
      <xsl:with-param name="current" select="concat('group', $groupID)"/>
      <xsl:with-param name="description" select="concat($self/metadescription, substring($shop/header/description, 1 div (normalize-space($self/metadescription) = '')))"/>
      <xsl:with-param name="keywords" select="concat($self/metakeywords, substring($shop/header/keywords, 1 div (normalize-space($self/metakeywords) = '')))"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="title">
    <xsl:choose>
      <xsl:when test="not($offered)"><xsl:value-of select="$t.groupUnavailable"/></xsl:when>
      <xsl:when test="normalize-space($self/name) != ''"><xsl:call-template name="groupName"><xsl:with-param name="id" select="$groupID"/></xsl:call-template></xsl:when>
      <xsl:otherwise><xsl:value-of select="$t.allProducts"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="content">
    <nav class="crumbs" aria-label="{$t.breadcrumb}">
      <a href="{$indexHref}"><xsl:value-of select="$t.shop"/></a>
      <xsl:text> / </xsl:text>
      <a href="{$categoryHref}"><xsl:value-of select="$t.categories"/></a>
    </nav>
    <h1 dir="auto"><xsl:call-template name="isolated"><xsl:with-param name="s"><xsl:call-template name="title"/></xsl:with-param></xsl:call-template></h1>
    <xsl:choose>
      <xsl:when test="$offered">
        <xsl:call-template name="grid"><xsl:with-param name="products" select="$products"/></xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <p><a class="button" href="{$indexHref}"><xsl:value-of select="$t.continue"/></a></p>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>

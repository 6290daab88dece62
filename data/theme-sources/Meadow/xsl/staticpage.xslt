<?xml version="1.0" encoding="UTF-8"?>
<!-- Meadow: a page of the owner's own (also the separate home page). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="layout.xsl"/>

  <xsl:variable name="self" select="$pages[id = $pageID]"/>

  <xsl:template match="/">
    <xsl:call-template name="page">
      <xsl:with-param name="current">
        <xsl:choose>
          <xsl:when test="$self/type = 'home'">home</xsl:when>
          <xsl:otherwise><xsl:value-of select="concat('page', $pageID)"/></xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
      <xsl:with-param name="description" select="concat($self/metadescription, substring($shop/header/description, 1 div (normalize-space($self/metadescription) = '')))"/>
      <xsl:with-param name="keywords" select="concat($self/metakeywords, substring($shop/header/keywords, 1 div (normalize-space($self/metakeywords) = '')))"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="title"><xsl:call-template name="text"><xsl:with-param name="s" select="$self/name"/></xsl:call-template></xsl:template>

  <xsl:template name="content">
    <article class="static-page">
      <h1 dir="auto"><xsl:call-template name="isolated"><xsl:with-param name="s"><xsl:call-template name="title"/></xsl:with-param></xsl:call-template></h1>
      <div class="prose"><xsl:value-of select="$self/content" disable-output-escaping="yes"/></div>
    </article>
  </xsl:template>
</xsl:stylesheet>

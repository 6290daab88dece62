<?xml version="1.0" encoding="UTF-8"?>
<!-- Meadow: the page after a completed payment. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="layout.xsl"/>

  <xsl:template match="/">
    <xsl:call-template name="page"/>
  </xsl:template>

  <xsl:template name="title"><xsl:value-of select="$t.thanksTitle"/></xsl:template>

  <xsl:template name="content">
    <!-- As on the cart and the review: the heading and the steps above
         the box that holds what the step says. -->
    <h1><xsl:value-of select="$t.thanksTitle"/></h1>
    <xsl:call-template name="checkoutSteps"><xsl:with-param name="current" select="3"/></xsl:call-template>
    <div class="message-page">
      <p><xsl:value-of select="$t.thanksText"/></p>
      <p><a class="button" href="{$indexHref}"><xsl:value-of select="$t.continue"/></a></p>
    </div>
  </xsl:template>
</xsl:stylesheet>

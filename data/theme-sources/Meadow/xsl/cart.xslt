<?xml version="1.0" encoding="UTF-8"?>
<!-- Meadow: the shopping cart; in a preview it shows the preview message. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="layout.xsl"/>

  <xsl:variable name="self" select="$pages[id = 3]"/>

  <xsl:template match="/">
    <xsl:call-template name="page"><xsl:with-param name="current" select="'cart'"/></xsl:call-template>
  </xsl:template>

  <!-- The live shop's review before a payment is made from this page: it
       is named like every review step, whichever way the customer pays. -->
  <xsl:variable name="review" select="number($checkout_step2) = 1 and number($checkout_step3) != 1"/>

  <xsl:template name="title">
    <xsl:choose>
      <xsl:when test="$review"><xsl:value-of select="$t.reviewTitle"/></xsl:when>
      <xsl:when test="normalize-space($self/name) != ''"><xsl:call-template name="text"><xsl:with-param name="s" select="$self/name"/></xsl:call-template></xsl:when>
      <xsl:otherwise><xsl:value-of select="$t.cart"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="content">
    <h1>
      <xsl:choose>
        <xsl:when test="$review"><xsl:value-of select="$t.reviewTitle"/></xsl:when>
        <xsl:otherwise><xsl:value-of select="$t.cartTitle"/></xsl:otherwise>
      </xsl:choose>
    </h1>
    <xsl:if test="normalize-space($preview_msg) != ''">
      <p class="notice" role="status"><xsl:value-of select="$preview_msg"/></p>
    </xsl:if>
    <xsl:call-template name="checkoutSteps">
      <xsl:with-param name="current">
        <xsl:choose>
          <xsl:when test="number($checkout_step3) = 1">3</xsl:when>
          <xsl:when test="number($checkout_step2) = 1">2</xsl:when>
          <xsl:when test="number($checkout_step1) = 1">1</xsl:when>
          <xsl:otherwise>0</xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
    </xsl:call-template>
    <div class="cart-box">
      <p class="empty"><xsl:value-of select="$t.cartEmpty"/></p>
      <p><a class="button" href="{$indexHref}"><xsl:value-of select="$t.continue"/></a></p>
    </div>
  </xsl:template>
</xsl:stylesheet>

<?xml version="1.0" encoding="UTF-8"?>
<!--
  Turns one page stylesheet of a template into a ready page generator.

  The generator is written beside the shop's documents, so that a
  document('shop.xml') in it finds them. The template's own files stay in
  the template folder: every xsl:include is replaced by the contents of the
  included stylesheet (read relative to the stylesheet that includes it),
  so the generator needs none of them.

  Top-level parameters that the template declares get their values from
  the parameters of this transformation as defaults: the preview message
  as text, the checkout steps as numbers. A parameter that was not passed
  keeps the template's own default.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8" indent="no"/>

  <xsl:param name="preview_msg" select="''"/>
  <xsl:param name="checkout_step1" select="''"/>
  <xsl:param name="checkout_step2" select="''"/>
  <xsl:param name="checkout_step3" select="''"/>

  <xsl:template match="@*|node()">
    <xsl:copy>
      <xsl:apply-templates select="@*|node()"/>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="xsl:stylesheet/xsl:include | xsl:transform/xsl:include">
    <xsl:apply-templates select="document(@href, .)/*/node()"/>
  </xsl:template>

  <xsl:template match="xsl:stylesheet/xsl:param[@name='preview_msg'] | xsl:transform/xsl:param[@name='preview_msg']">
    <xsl:choose>
      <xsl:when test="string($preview_msg) != ''">
        <xsl:copy>
          <xsl:copy-of select="@name"/>
          <xsl:value-of select="$preview_msg"/>
        </xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <xsl:copy-of select="."/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template match="xsl:stylesheet/xsl:param[starts-with(@name, 'checkout_step')] | xsl:transform/xsl:param[starts-with(@name, 'checkout_step')]">
    <xsl:variable name="value">
      <xsl:choose>
        <xsl:when test="@name = 'checkout_step1'"><xsl:value-of select="$checkout_step1"/></xsl:when>
        <xsl:when test="@name = 'checkout_step2'"><xsl:value-of select="$checkout_step2"/></xsl:when>
        <xsl:when test="@name = 'checkout_step3'"><xsl:value-of select="$checkout_step3"/></xsl:when>
      </xsl:choose>
    </xsl:variable>
    <xsl:choose>
      <xsl:when test="string($value) != '' and string(number($value)) != 'NaN'">
        <xsl:copy>
          <xsl:copy-of select="@name"/>
          <xsl:attribute name="select"><xsl:value-of select="number($value)"/></xsl:attribute>
        </xsl:copy>
      </xsl:when>
      <xsl:otherwise>
        <xsl:copy-of select="."/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>
</xsl:stylesheet>

<?xml version="1.0" encoding="UTF-8"?>
<!--
  Turns one page stylesheet of a template into a page include of the live
  shop. The include holds the ready stylesheet (made as for the static
  pages: includes taken in, checkout steps set from the parameters) after a
  PHP statement that ends it, so a request for the include sends nothing;
  the engine reads the stylesheet after that line and renders the page with
  it at run time, against the shop's data and the customer's cart.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="xsltReader.xslt"/>
  <xsl:output method="xml" encoding="UTF-8" indent="no" omit-xml-declaration="yes"/>

  <!-- Given by the run-time page instead. -->
  <xsl:param name="pageID" select="''"/>
  <xsl:param name="paymentdiv" select="''"/>

  <xsl:template match="/">
    <xsl:processing-instruction name="php">return;</xsl:processing-instruction>
    <xsl:text>&#10;</xsl:text>
    <xsl:apply-templates select="*"/>
  </xsl:template>
</xsl:stylesheet>

<?xml version="1.0" encoding="UTF-8"?>
<!--
  Turns one page stylesheet of a template into a page include of the live
  shop. The include holds the ready stylesheet (made as for the static
  pages: includes taken in, checkout steps set from the parameters) after a
  PHP statement that ends it: asked for by its address, the include answers
  404 with the shop's headers (the engine's headers.php) and sends nothing of
  the stylesheet; the engine reads the stylesheet after that line and renders
  the page with it at run time, against the shop's data and the customer's
  cart.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:import href="xsltReader.xslt"/>
  <xsl:output method="xml" encoding="UTF-8" indent="no" omit-xml-declaration="yes"/>

  <!-- Given by the run-time page instead. -->
  <xsl:param name="pageID" select="''"/>
  <xsl:param name="paymentdiv" select="''"/>

  <xsl:template match="/">
    <!-- The include lies in tbdata/data, or in its de or es folder. -->
    <xsl:processing-instruction name="php">if (!defined('VOSTRELL_ROOT')) { @include dirname(__DIR__, basename(__DIR__) === 'data' ? 1 : 2) . '/php/headers.php'; http_response_code(404); exit; } return;</xsl:processing-instruction>
    <xsl:text>&#10;</xsl:text>
    <xsl:apply-templates select="*"/>
  </xsl:template>
</xsl:stylesheet>

<?xml version="1.0" encoding="UTF-8"?>
<!--
  Makes the live shop's data file "data.php" from the four documents of a
  generation: "products.xml" is the input, the other three lie beside it.
  The file starts with a PHP statement that ends it: asked for by its
  address, it answers 404 with the shop's headers (the engine's headers.php)
  and sends nothing of the data; the engine reads the XML after that line.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8" indent="no" omit-xml-declaration="yes"/>

  <xsl:template match="/">
    <xsl:processing-instruction name="php">if (!defined('VOSTRELL_ROOT')) { @include dirname(__DIR__) . '/php/headers.php'; http_response_code(404); exit; } return;</xsl:processing-instruction>
    <xsl:text>&#10;</xsl:text>
    <data>
      <shopdoc><xsl:copy-of select="document('../shop.xml')/root"/></shopdoc>
      <groupsdoc><xsl:copy-of select="document('../groups.xml')/root"/></groupsdoc>
      <pagesdoc><xsl:copy-of select="document('../pages.xml')/root"/></pagesdoc>
      <productsdoc><xsl:copy-of select="/root"/></productsdoc>
    </data>
  </xsl:template>
</xsl:stylesheet>

<?xml version="1.0" encoding="UTF-8"?>
<!--
  Makes the PHP page of one of the owner's pages (the separate home page
  or a static page) from "pages.xml": the page hands its id to the engine,
  which renders the page's include.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="text" encoding="UTF-8"/>
  <xsl:param name="pageID" select="-1"/>

  <xsl:template match="/">
    <xsl:variable name="id" select="number($pageID)"/>
    <xsl:text>&lt;?php&#10;</xsl:text>
    <xsl:text>// One of the owner's pages of the shop: the engine in tbdata/php renders it.&#10;</xsl:text>
    <xsl:text>define('VOSTRELL_ROOT', __DIR__);&#10;</xsl:text>
    <xsl:text>require VOSTRELL_ROOT . '/tbdata/php/shop.php';&#10;</xsl:text>
    <xsl:text>vostrell_run('page', array('pageID' =&gt; </xsl:text>
    <xsl:choose>
      <xsl:when test="$id = $id and $id = floor($id)"><xsl:value-of select="$id"/></xsl:when>
      <xsl:otherwise>-1</xsl:otherwise>
    </xsl:choose>
    <xsl:text>));&#10;</xsl:text>
  </xsl:template>
</xsl:stylesheet>

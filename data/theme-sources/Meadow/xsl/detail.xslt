<?xml version="1.0" encoding="UTF-8"?>
<!-- Meadow: the page of one product. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="layout.xsl"/>

  <xsl:variable name="self" select="/root/product[internal/id = $productID]"/>
  <xsl:variable name="titleText"><xsl:call-template name="text"><xsl:with-param name="s" select="$self/information/title"/></xsl:call-template></xsl:variable>

  <xsl:template match="/">
    <xsl:call-template name="page">
      <xsl:with-param name="current" select="concat('product', $productID)"/>
      <xsl:with-param name="description" select="concat($self/information/metadescription, substring($self/information/shortdescription, 1 div (normalize-space($self/information/metadescription) = '')))"/>
      <xsl:with-param name="keywords" select="concat($self/information/metakeywords, substring($shop/header/keywords, 1 div (normalize-space($self/information/metakeywords) = '')))"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template name="title">
    <xsl:choose>
      <xsl:when test="$self"><xsl:value-of select="$titleText"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$t.unavailable"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The numbers from..to as options, the chosen one selected. -->
  <xsl:template name="range">
    <xsl:param name="from"/>
    <xsl:param name="to"/>
    <xsl:param name="chosen"/>
    <xsl:if test="$from &lt;= $to and $from &lt; 1000">
      <option value="{$from}">
        <xsl:if test="$from = $chosen"><xsl:attribute name="selected">selected</xsl:attribute></xsl:if>
        <xsl:value-of select="$from"/>
      </option>
      <xsl:call-template name="range">
        <xsl:with-param name="from" select="$from + 1"/>
        <xsl:with-param name="to" select="$to"/>
        <xsl:with-param name="chosen" select="$chosen"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:template>

  <!-- An option's choices: a list to open while they are short. A choice
       longer than a phone's closed list shows (more than 20 characters)
       makes them buttons whose texts wrap, each read whole, the first one
       chosen as in a list; the page then stays as wide as the screen and
       "Add to cart" in sight, whatever the owner typed. -->
  <xsl:template match="option1 | option2">
    <xsl:if test="items/item">
      <xsl:choose>
        <xsl:when test="items/item[string-length(normalize-space(label)) &gt; 20]">
          <fieldset class="choices">
            <legend><xsl:call-template name="text"><xsl:with-param name="s" select="label"/></xsl:call-template></legend>
            <xsl:for-each select="items/item">
              <label class="choice">
                <input type="radio" name="{name(../..)}" value="{id}">
                  <xsl:if test="position() = 1"><xsl:attribute name="checked">checked</xsl:attribute></xsl:if>
                </input>
                <span dir="auto"><xsl:call-template name="shown"><xsl:with-param name="s" select="label"/></xsl:call-template></span>
              </label>
            </xsl:for-each>
          </fieldset>
        </xsl:when>
        <xsl:otherwise>
          <div class="field">
            <label for="{name()}"><xsl:call-template name="text"><xsl:with-param name="s" select="label"/></xsl:call-template></label>
            <select id="{name()}" name="{name()}">
              <xsl:for-each select="items/item">
                <option value="{id}" dir="auto"><xsl:call-template name="shown"><xsl:with-param name="s" select="label"/></xsl:call-template></option>
              </xsl:for-each>
            </select>
          </div>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:template>

  <xsl:template name="content">
    <xsl:choose>
      <xsl:when test="$self"><xsl:call-template name="product"/></xsl:when>
      <xsl:otherwise>
        <h1><xsl:value-of select="$t.unavailable"/></h1>
        <p><a class="button" href="{$indexHref}"><xsl:value-of select="$t.continue"/></a></p>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <xsl:template name="product">
    <xsl:variable name="groupId" select="$self/internal/groupid"/>
    <nav class="crumbs" aria-label="{$t.breadcrumb}">
      <a href="{$indexHref}"><xsl:value-of select="$t.shop"/></a>
      <!-- The product's group, looked up in the groups' document. -->
      <xsl:for-each select="$groupsRoot">
        <xsl:variable name="group" select="key('groupById', $groupId)"/>
        <xsl:if test="$group">
          <xsl:text> / </xsl:text>
          <a href="{concat($group/grouphref, $groupId, '.', $ext)}" dir="auto"><xsl:call-template name="shown"><xsl:with-param name="s" select="$group/name"/></xsl:call-template></a>
        </xsl:if>
      </xsl:for-each>
    </nav>
    <article class="product">
      <div class="gallery">
        <a class="main-picture" href="{$self/images/main/full}">
          <xsl:call-template name="picture">
            <xsl:with-param name="file" select="$self/images/main/full"/>
            <xsl:with-param name="id" select="'main-picture'"/>
            <xsl:with-param name="alt" select="$titleText"/>
            <xsl:with-param name="lazy" select="false()"/>
          </xsl:call-template>
        </a>
        <xsl:if test="$self/images/thumb">
          <ul class="thumbs" aria-label="{$t.pictures}">
            <li>
              <a class="thumb" href="{$self/images/main/full}" data-full="{$self/images/main/full}" data-width="{$self/images/main/full/@width}" data-height="{$self/images/main/full/@height}">
                <xsl:call-template name="picture">
                  <xsl:with-param name="file" select="$self/images/main/small"/>
                  <xsl:with-param name="alt" select="concat($t.picture, ' 1')"/>
                  <xsl:with-param name="lazy" select="false()"/>
                </xsl:call-template>
              </a>
            </li>
            <xsl:for-each select="$self/images/thumb">
              <li>
                <a class="thumb" href="{full}" data-full="{full}" data-width="{full/@width}" data-height="{full/@height}">
                  <xsl:call-template name="picture">
                    <xsl:with-param name="file" select="small"/>
                    <xsl:with-param name="alt" select="concat($t.picture, ' ', position() + 1)"/>
                  </xsl:call-template>
                </a>
              </li>
            </xsl:for-each>
          </ul>
        </xsl:if>
      </div>
      <div class="summary">
        <h1 dir="auto"><xsl:call-template name="isolated"><xsl:with-param name="s" select="$titleText"/></xsl:call-template></h1>
        <xsl:if test="normalize-space($self/information/shortdescription) != ''">
          <p class="lead" dir="auto"><xsl:call-template name="shown"><xsl:with-param name="s" select="$self/information/shortdescription"/></xsl:call-template></p>
        </xsl:if>
        <dl class="prices">
          <xsl:if test="number($self/pricing/retailprice) &gt; number($self/pricing/yourprice)">
            <dt><xsl:value-of select="$t.price"/></dt>
            <dd><del><xsl:call-template name="money"><xsl:with-param name="amount" select="$self/pricing/retailprice"/></xsl:call-template></del></dd>
            <dt><xsl:value-of select="$t.youSave"/></dt>
            <dd><xsl:call-template name="money"><xsl:with-param name="amount" select="$self/pricing/retailprice - $self/pricing/yourprice"/></xsl:call-template></dd>
          </xsl:if>
          <dt class="your-price"><xsl:value-of select="$t.yourPrice"/></dt>
          <dd class="your-price"><strong class="price"><xsl:call-template name="money"><xsl:with-param name="amount" select="$self/pricing/yourprice"/></xsl:call-template></strong></dd>
        </dl>
        <form class="buy" action="{$cartHref}" method="get">
          <input type="hidden" name="product" value="{$productID}"/>
          <xsl:apply-templates select="$self/extraoptions/option1 | $self/extraoptions/option2"/>
          <xsl:variable name="q" select="$self/quantity"/>
          <xsl:choose>
            <!-- A quantity the customer cannot change is a fact, not a field. -->
            <xsl:when test="$q/typequantity != 'range_quantity' and $q/typequantity != 'choose_quantity'">
              <p class="field fixed-quantity">
                <span class="label"><xsl:value-of select="$t.quantity"/></span>
                <xsl:text> </xsl:text>
                <span class="quantity"><xsl:value-of select="$q/defaultquantity"/></span>
                <input type="hidden" name="quantity" value="{$q/defaultquantity}"/>
              </p>
            </xsl:when>
            <xsl:otherwise>
              <div class="field">
                <label for="quantity"><xsl:value-of select="$t.quantity"/></label>
                <xsl:choose>
                  <xsl:when test="$q/typequantity = 'range_quantity'">
                    <select id="quantity" name="quantity">
                      <xsl:call-template name="range">
                        <xsl:with-param name="from" select="number($q/minrangequantity)"/>
                        <xsl:with-param name="to" select="number($q/maxrangequantity)"/>
                        <xsl:with-param name="chosen" select="number($q/defaultquantity)"/>
                      </xsl:call-template>
                    </select>
                  </xsl:when>
                  <xsl:when test="$q/typequantity = 'choose_quantity'">
                    <input id="quantity" name="quantity" type="number" min="1" max="9999" step="1" value="{$q/defaultquantity}" inputmode="numeric"/>
                  </xsl:when>
                </xsl:choose>
              </div>
            </xsl:otherwise>
          </xsl:choose>
          <button type="submit" class="button"><xsl:value-of select="$t.addToCart"/></button>
        </form>
        <dl class="facts">
          <xsl:if test="normalize-space($self/information/refcode) != ''">
            <dt><xsl:value-of select="$t.reference"/></dt>
            <dd><xsl:call-template name="text"><xsl:with-param name="s" select="$self/information/refcode"/></xsl:call-template></dd>
          </xsl:if>
          <!-- The weight comes formatted ("0.50") in a preview, in hundredths otherwise. -->
          <xsl:variable name="weight" select="normalize-space($self/information/weight)"/>
          <xsl:if test="translate($weight, '0.,-', '') != ''">
            <dt><xsl:value-of select="$t.weight"/></dt>
            <dd>
              <xsl:choose>
                <xsl:when test="contains($weight, '.') or contains($weight, ',')"><xsl:value-of select="translate($weight, '.,', concat($t.decimal, $t.decimal))"/></xsl:when>
                <xsl:otherwise><xsl:value-of select="translate(format-number($weight div 100, '0.00'), '.', $t.decimal)"/></xsl:otherwise>
              </xsl:choose>
              <xsl:text> </xsl:text>
              <xsl:call-template name="text"><xsl:with-param name="s" select="$self/information/weightunits"/></xsl:call-template>
            </dd>
          </xsl:if>
          <xsl:if test="number($self/charging/shipping) &gt; 0">
            <dt><xsl:value-of select="$t.shipping"/></dt>
            <dd><xsl:call-template name="money"><xsl:with-param name="amount" select="$self/charging/shipping"/></xsl:call-template></dd>
          </xsl:if>
          <xsl:if test="number($self/charging/handling) &gt; 0">
            <dt><xsl:value-of select="$t.handling"/></dt>
            <dd><xsl:call-template name="money"><xsl:with-param name="amount" select="$self/charging/handling"/></xsl:call-template></dd>
          </xsl:if>
        </dl>
      </div>
    </article>
    <xsl:if test="normalize-space($self/information/longdescription) != ''">
      <section class="description" aria-labelledby="description-title">
        <h2 id="description-title"><xsl:value-of select="$t.description"/></h2>
        <div class="prose"><xsl:value-of select="$self/information/longdescription" disable-output-escaping="yes"/></div>
      </section>
    </xsl:if>
  </xsl:template>
</xsl:stylesheet>

<?xml version="1.0" encoding="UTF-8"?>
<!-- The texts of the Meadow theme's pages: German. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:variable name="t.lang" select="'de'"/>
  <xsl:variable name="t.decimal" select="','"/>
  <xsl:variable name="t.grouping" select="'.'"/>
  <xsl:variable name="t.currencyAfter" select="true()"/>
  <xsl:variable name="t.skip">Zum Inhalt springen</xsl:variable>
  <xsl:variable name="t.mainNav">Hauptnavigation</xsl:variable>
  <xsl:variable name="t.breadcrumb">Sie sind hier</xsl:variable>
  <xsl:variable name="t.home">Startseite</xsl:variable>
  <xsl:variable name="t.shop">Shop</xsl:variable>
  <xsl:variable name="t.categories">Kategorien</xsl:variable>
  <xsl:variable name="t.cart">Warenkorb</xsl:variable>
  <xsl:variable name="t.featured">Empfohlene Produkte</xsl:variable>
  <xsl:variable name="t.ourCategories">Unsere Kategorien</xsl:variable>
  <xsl:variable name="t.allProducts">Alle Produkte</xsl:variable>
  <xsl:variable name="t.noProducts">Hier gibt es noch keine Produkte.</xsl:variable>
  <xsl:variable name="t.details">Details ansehen</xsl:variable>
  <xsl:variable name="t.seeAll">Alle ansehen</xsl:variable>
  <xsl:variable name="t.price">Preis:</xsl:variable>
  <xsl:variable name="t.yourPrice">Ihr Preis:</xsl:variable>
  <xsl:variable name="t.youSave">Sie sparen:</xsl:variable>
  <xsl:variable name="t.quantity">Menge</xsl:variable>
  <xsl:variable name="t.addToCart">In den Warenkorb</xsl:variable>
  <xsl:variable name="t.reference">Artikelnummer:</xsl:variable>
  <xsl:variable name="t.weight">Gewicht:</xsl:variable>
  <xsl:variable name="t.shipping">Versand:</xsl:variable>
  <xsl:variable name="t.handling">Bearbeitung:</xsl:variable>
  <xsl:variable name="t.pictures">Weitere Bilder</xsl:variable>
  <xsl:variable name="t.picture">Bild</xsl:variable>
  <xsl:variable name="t.description">Beschreibung</xsl:variable>
  <xsl:variable name="t.cartTitle">Ihr Warenkorb</xsl:variable>
  <xsl:variable name="t.cartEmpty">Ihr Warenkorb ist leer.</xsl:variable>
  <xsl:variable name="t.continue">Weiter einkaufen</xsl:variable>
  <xsl:variable name="t.checkoutSteps">Schritte der Bestellung</xsl:variable>
  <xsl:variable name="t.step1">Warenkorb</xsl:variable>
  <xsl:variable name="t.step2">Prüfen</xsl:variable>
  <xsl:variable name="t.step3">Fertig</xsl:variable>
  <xsl:variable name="t.product">Produkt</xsl:variable>
  <xsl:variable name="t.total">Summe</xsl:variable>
  <xsl:variable name="t.reviewTitle">Bestellung prüfen</xsl:variable>
  <xsl:variable name="t.reviewText">Bitte prüfen Sie Ihre Bestellung und Ihre Adresse und bestätigen Sie dann die Zahlung.</xsl:variable>
  <xsl:variable name="t.confirm">Bestellung bestätigen</xsl:variable>
  <xsl:variable name="t.thanksTitle">Vielen Dank für Ihre Bestellung</xsl:variable>
  <xsl:variable name="t.thanksText">Ihre Bestellung wurde an den Zahlungsdienst übergeben, der Ihnen die Zahlung bestätigt.</xsl:variable>
  <xsl:variable name="t.unavailable">Dieses Produkt ist nicht erhältlich.</xsl:variable>
  <xsl:variable name="t.groupUnavailable">Diese Kategorie ist nicht verfügbar.</xsl:variable>
  <xsl:variable name="t.cards">Wir akzeptieren</xsl:variable>
</xsl:stylesheet>

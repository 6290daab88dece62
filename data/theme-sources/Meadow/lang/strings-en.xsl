<?xml version="1.0" encoding="UTF-8"?>
<!-- The texts of the Meadow theme's pages: English. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:variable name="t.lang" select="'en'"/>
  <xsl:variable name="t.decimal" select="'.'"/>
  <xsl:variable name="t.grouping" select="','"/>
  <xsl:variable name="t.currencyAfter" select="false()"/>
  <xsl:variable name="t.skip">Skip to the content</xsl:variable>
  <xsl:variable name="t.mainNav">Main navigation</xsl:variable>
  <xsl:variable name="t.breadcrumb">You are here</xsl:variable>
  <xsl:variable name="t.home">Home</xsl:variable>
  <xsl:variable name="t.shop">Shop</xsl:variable>
  <xsl:variable name="t.categories">Categories</xsl:variable>
  <xsl:variable name="t.cart">Cart</xsl:variable>
  <xsl:variable name="t.featured">Featured products</xsl:variable>
  <xsl:variable name="t.ourCategories">Our categories</xsl:variable>
  <xsl:variable name="t.allProducts">All products</xsl:variable>
  <xsl:variable name="t.noProducts">There are no products here yet.</xsl:variable>
  <xsl:variable name="t.details">View details</xsl:variable>
  <xsl:variable name="t.seeAll">See all</xsl:variable>
  <xsl:variable name="t.price">Price:</xsl:variable>
  <xsl:variable name="t.yourPrice">Your Price:</xsl:variable>
  <xsl:variable name="t.youSave">You save:</xsl:variable>
  <xsl:variable name="t.quantity">Quantity</xsl:variable>
  <xsl:variable name="t.addToCart">Add to cart</xsl:variable>
  <xsl:variable name="t.reference">Reference:</xsl:variable>
  <xsl:variable name="t.weight">Weight:</xsl:variable>
  <xsl:variable name="t.shipping">Shipping:</xsl:variable>
  <xsl:variable name="t.handling">Handling:</xsl:variable>
  <xsl:variable name="t.pictures">More pictures</xsl:variable>
  <xsl:variable name="t.picture">Picture</xsl:variable>
  <xsl:variable name="t.description">Description</xsl:variable>
  <xsl:variable name="t.cartTitle">Your shopping cart</xsl:variable>
  <xsl:variable name="t.cartEmpty">Your cart is empty.</xsl:variable>
  <xsl:variable name="t.continue">Continue shopping</xsl:variable>
  <xsl:variable name="t.checkoutSteps">Checkout steps</xsl:variable>
  <xsl:variable name="t.step1">Cart</xsl:variable>
  <xsl:variable name="t.step2">Review</xsl:variable>
  <xsl:variable name="t.step3">Done</xsl:variable>
  <xsl:variable name="t.product">Product</xsl:variable>
  <xsl:variable name="t.total">Total</xsl:variable>
  <xsl:variable name="t.reviewTitle">Review your order</xsl:variable>
  <xsl:variable name="t.reviewText">Please check your order and your address, then confirm the payment.</xsl:variable>
  <xsl:variable name="t.confirm">Confirm the order</xsl:variable>
  <xsl:variable name="t.thanksTitle">Thank you for your order</xsl:variable>
  <xsl:variable name="t.thanksText">Your order has been handed to the payment service, which confirms the payment to you.</xsl:variable>
  <xsl:variable name="t.unavailable">This product is not available.</xsl:variable>
  <xsl:variable name="t.groupUnavailable">This category is not available.</xsl:variable>
  <xsl:variable name="t.cards">We accept</xsl:variable>
</xsl:stylesheet>

<?xml version="1.0" encoding="UTF-8"?>
<!-- The texts of the Meadow theme's pages: Spanish. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:variable name="t.lang" select="'es'"/>
  <xsl:variable name="t.decimal" select="','"/>
  <xsl:variable name="t.grouping" select="'.'"/>
  <xsl:variable name="t.currencyAfter" select="true()"/>
  <xsl:variable name="t.skip">Saltar al contenido</xsl:variable>
  <xsl:variable name="t.mainNav">Navegación principal</xsl:variable>
  <xsl:variable name="t.breadcrumb">Está aquí</xsl:variable>
  <xsl:variable name="t.home">Inicio</xsl:variable>
  <xsl:variable name="t.shop">Tienda</xsl:variable>
  <xsl:variable name="t.categories">Categorías</xsl:variable>
  <xsl:variable name="t.cart">Carrito</xsl:variable>
  <xsl:variable name="t.featured">Productos destacados</xsl:variable>
  <xsl:variable name="t.ourCategories">Nuestras categorías</xsl:variable>
  <xsl:variable name="t.allProducts">Todos los productos</xsl:variable>
  <xsl:variable name="t.noProducts">Todavía no hay productos aquí.</xsl:variable>
  <xsl:variable name="t.details">Ver detalles</xsl:variable>
  <xsl:variable name="t.seeAll">Ver todo</xsl:variable>
  <xsl:variable name="t.price">Precio:</xsl:variable>
  <xsl:variable name="t.yourPrice">Su precio:</xsl:variable>
  <xsl:variable name="t.youSave">Usted ahorra:</xsl:variable>
  <xsl:variable name="t.quantity">Cantidad</xsl:variable>
  <xsl:variable name="t.addToCart">Añadir al carrito</xsl:variable>
  <xsl:variable name="t.reference">Referencia:</xsl:variable>
  <xsl:variable name="t.weight">Peso:</xsl:variable>
  <xsl:variable name="t.shipping">Envío:</xsl:variable>
  <xsl:variable name="t.handling">Manipulación:</xsl:variable>
  <xsl:variable name="t.pictures">Más imágenes</xsl:variable>
  <xsl:variable name="t.picture">Imagen</xsl:variable>
  <xsl:variable name="t.description">Descripción</xsl:variable>
  <xsl:variable name="t.cartTitle">Su carrito de la compra</xsl:variable>
  <xsl:variable name="t.cartEmpty">Su carrito está vacío.</xsl:variable>
  <xsl:variable name="t.continue">Seguir comprando</xsl:variable>
  <xsl:variable name="t.checkoutSteps">Pasos del pedido</xsl:variable>
  <xsl:variable name="t.step1">Carrito</xsl:variable>
  <xsl:variable name="t.step2">Revisión</xsl:variable>
  <xsl:variable name="t.step3">Listo</xsl:variable>
  <xsl:variable name="t.product">Producto</xsl:variable>
  <xsl:variable name="t.total">Total</xsl:variable>
  <xsl:variable name="t.reviewTitle">Revise su pedido</xsl:variable>
  <xsl:variable name="t.reviewText">Compruebe su pedido y su dirección y después confirme el pago.</xsl:variable>
  <xsl:variable name="t.confirm">Confirmar el pedido</xsl:variable>
  <xsl:variable name="t.thanksTitle">Gracias por su pedido</xsl:variable>
  <xsl:variable name="t.thanksText">Su pedido se ha entregado al servicio de pago, que le confirma el pago.</xsl:variable>
  <xsl:variable name="t.unavailable">Este producto no está disponible.</xsl:variable>
  <xsl:variable name="t.groupUnavailable">Esta categoría no está disponible.</xsl:variable>
  <xsl:variable name="t.cards">Aceptamos</xsl:variable>
</xsl:stylesheet>

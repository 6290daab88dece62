// Scripts of the generated shop pages. The pages work without them; they
// only add comfort: a picture of the product's gallery opens in place, and
// a cart or checkout page shown again by Back is brought up to date.
(function () {
  "use strict";
  // A page of the cart or the checkout that the browser brings back from
  // its back/forward cache shows the cart as it was then (a review with its
  // Pay button after the order was paid): it is asked for again, and the
  // shop answers with what holds now.
  window.addEventListener("pageshow", function (event) {
    if (event.persisted && document.querySelector(".steps")) window.location.reload();
  });
  function ready(fn) {
    if (document.readyState !== "loading") fn();
    else document.addEventListener("DOMContentLoaded", fn);
  }
  ready(function () {
    var main = document.getElementById("main-picture");
    if (!main) return;
    var thumbs = document.querySelectorAll("a.thumb[data-full]");
    Array.prototype.forEach.call(thumbs, function (link) {
      link.addEventListener("click", function (event) {
        event.preventDefault();
        // The picture's own size first, so that the page keeps its shape.
        var width = link.getAttribute("data-width"), height = link.getAttribute("data-height");
        if (width && height) {
          main.width = Number(width);
          main.height = Number(height);
        } else {
          main.removeAttribute("width");
          main.removeAttribute("height");
        }
        main.src = link.getAttribute("data-full");
        main.parentNode.setAttribute("href", link.getAttribute("data-full"));
        Array.prototype.forEach.call(thumbs, function (other) {
          other.removeAttribute("aria-current");
        });
        link.setAttribute("aria-current", "true");
      });
    });
  });
})();

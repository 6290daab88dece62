<?php
// A page of the shop: the engine in tbdata/php does the work.
define('VOSTRELL_ROOT', __DIR__);
require VOSTRELL_ROOT . '/tbdata/php/shop.php';
vostrell_run('cart');

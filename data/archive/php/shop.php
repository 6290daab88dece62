<?php
// The engine of the live shop. Every page of the site's top folder defines
// VOSTRELL_ROOT and calls vostrell_run with its name; the engine reads the
// shop's data ("tbdata/data/data.php"), keeps the customer's cart in the
// session and renders the page with the template's stylesheet (a page
// include of the data folder) through PHP's XSLT processor. The stylesheets
// see the shop's documents without any payment setting; totals are always
// computed here from the data, never taken from a request.
// Asked for directly: 404 with the shop's headers (headers.php of the engine).
if (!defined('VOSTRELL_ROOT')) { @include __DIR__ . '/headers.php'; http_response_code(404); exit; }

// A customer never sees the engine's warnings (paths, internals): they go to
// the server's log, whatever the host's display setting.
ini_set('display_errors', '0');
ini_set('log_errors', '1');

// vs_security_headers(): the headers of every answer of the shop, pages,
// error pages and redirections alike.
require_once __DIR__ . '/headers.php';
require_once __DIR__ . '/cart.php';
require_once __DIR__ . '/payments.php';

// ---- Texts ----------------------------------------------------------------------

// The engine's own texts in the shop's language ("language.dat.php" of a
// German or Spanish shop maps the English text to its translation).
function vs_t($text)
{
    static $texts = null;
    if ($texts === null) {
        $texts = array();
        $file = vs_language_folder() . '/language.dat.php';
        if (vs_language_folder() !== vs_data_folder() && is_file($file)) {
            $loaded = include $file;
            if (is_array($loaded)) $texts = $loaded;
        }
    }
    return isset($texts[$text]) ? $texts[$text] : $text;
}

// A text field of the request ($_GET or $_POST); '' when it is missing or
// not a single text (a browser can send an array for any name).
function vs_request_text(array $source, $name)
{
    return isset($source[$name]) && is_string($source[$name]) ? $source[$name] : '';
}

// Text for HTML text and attribute values.
function vs_h($text)
{
    return htmlspecialchars((string)$text, ENT_QUOTES | ENT_SUBSTITUTE | ENT_HTML5, 'UTF-8');
}

// ---- Data -------------------------------------------------------------------------

function vs_data_folder() { return VOSTRELL_ROOT . '/tbdata/data'; }

function vs_language_folder()
{
    $code = vs_shop()['lang'];
    $folder = vs_data_folder() . '/' . $code;
    return ($code === 'de' || $code === 'es') && is_dir($folder) ? $folder : vs_data_folder();
}

// The XML of a generated file: what follows the PHP lines at its start.
function vs_strip_php($raw)
{
    return preg_replace('/^(?:\s*<\?php.*?\?>)+\s*/s', '', $raw);
}

// A document text with its character references turned back.
function vs_text($node)
{
    $text = $node ? trim($node->textContent) : '';
    return html_entity_decode($text, ENT_QUOTES | ENT_HTML5, 'UTF-8');
}

// The four documents, the public copy of the shop document (no payment
// settings) and the shop's settings.
function vs_documents()
{
    static $docs = null;
    if ($docs !== null) return $docs;
    $raw = @file_get_contents(vs_data_folder() . '/data.php');
    $doc = new DOMDocument();
    if ($raw === false || !$doc->loadXML(vs_strip_php($raw), LIBXML_NONET)) {
        vs_fail(500, 'The shop data cannot be read.');
    }
    $xpath = new DOMXPath($doc);
    $docs = array();
    foreach (array('shop' => 'shopdoc', 'groups' => 'groupsdoc', 'pages' => 'pagesdoc', 'products' => 'productsdoc') as $name => $element) {
        $root = $xpath->query('/data/' . $element . '/root')->item(0);
        $part = new DOMDocument('1.0', 'UTF-8');
        $part->appendChild($part->importNode($root ? $root : $doc->createElement('root'), true));
        $docs[$name] = $part;
    }
    // The owner's HTML (product long descriptions, page contents) comes
    // written as the text of a PHP string: backslashes doubled, apostrophes
    // behind a backslash. The pages show it as the owner wrote it.
    $unquote = function (DOMDocument $part, $query) {
        foreach ((new DOMXPath($part))->query($query) as $node) {
            $node->textContent = preg_replace('/\\\\([\\\\\'])/', '$1', $node->textContent);
        }
    };
    $unquote($docs['products'], '/root/product/information/longdescription');
    $unquote($docs['pages'], '/root/pages/page/content');
    // Only this file sees the accounts and keys.
    $docs['private'] = $docs['shop'];
    $public = $docs['shop']->cloneNode(true);
    $px = new DOMXPath($public);
    foreach (array('paypal', 'paypalwps', 'google', 'authorize') as $secret) {
        foreach (iterator_to_array($px->query('/root/shop/' . $secret)) as $node) $node->parentNode->removeChild($node);
    }
    $docs['shop'] = $public;
    return $docs;
}

// The shop's settings as the engine uses them.
function vs_shop()
{
    static $shop = null;
    if ($shop !== null) return $shop;
    $doc = vs_documents()['private'];
    $x = new DOMXPath($doc);
    $v = function ($path) use ($x) { return vs_text($x->query('/root/shop/' . $path)->item(0)); };
    $shop = array(
        'name' => $v('name'),
        'currency' => $v('currency'),
        'lang' => in_array($v('lang'), array('de', 'es'), true) ? $v('lang') : 'en',
        'forceshipping' => $v('extrashippings/forceshipping') === '1',
        'shipping' => array(),
        'taxes' => array(),
        'paypal' => array('enabled' => $v('paypal/enable') === '1', 'user' => $v('paypal/paypaluser'),
                          'password' => $v('paypal/paypalpassword'), 'signature' => $v('paypal/paypalcredentials')),
        'wps' => array('enabled' => $v('paypalwps/enable') === '1', 'account' => $v('paypalwps/account')),
        'google' => array('enabled' => $v('google/enable') === '1'),
        'authorize' => array('enabled' => $v('authorize/enable') === '1', 'login' => $v('authorize/authorizeuser'),
                             'key' => $v('authorize/authorizekey'), 'test' => $v('authorize/authorizetest') === '1'),
    );
    foreach ($x->query('/root/shop/extrashippings/extrashipping') as $row) {
        $rx = function ($name) use ($x, $row) { return vs_text($x->query($name, $row)->item(0)); };
        $shop['shipping'][] = array('description' => $rx('description'), 'amount' => (int)$rx('amount'),
                                    'type' => (int)$rx('type'));
    }
    $taxes = $x->query('/root/shop/taxes')->item(0);
    $shop['defaultlocation'] = $taxes ? html_entity_decode($taxes->getAttribute('default'), ENT_QUOTES | ENT_HTML5, 'UTF-8') : '';
    foreach ($x->query('/root/shop/taxes/location') as $location) {
        $rate = function ($node) use ($x) {
            if (!$node) return 0.0;
            $digits = max(0, (int)vs_text($x->query('digits', $node)->item(0)));
            return (int)vs_text($x->query('value', $node)->item(0)) / pow(10, $digits);
        };
        $entry = array('categories' => array(), 'shipping' => $rate($x->query('shipping', $location)->item(0)));
        foreach ($x->query('category', $location) as $category) {
            $entry['categories'][vs_tax_key(html_entity_decode($category->getAttribute('name'), ENT_QUOTES | ENT_HTML5, 'UTF-8'))] = $rate($category);
        }
        $shop['taxes'][html_entity_decode($location->getAttribute('name'), ENT_QUOTES | ENT_HTML5, 'UTF-8')] = $entry;
    }
    return $shop;
}

// The products that can be bought: id => what the cart needs.
function vs_catalogue()
{
    static $catalogue = null;
    if ($catalogue !== null) return $catalogue;
    $catalogue = array();
    $x = new DOMXPath(vs_documents()['products']);
    foreach ($x->query('/root/product') as $p) {
        $v = function ($path) use ($x, $p) { return vs_text($x->query($path, $p)->item(0)); };
        $options = array();
        foreach (array('option1', 'option2') as $option) {
            $items = array();
            foreach ($x->query('extraoptions/' . $option . '/items/item', $p) as $item) {
                $items[(int)vs_text($x->query('id', $item)->item(0))] = vs_text($x->query('label', $item)->item(0));
            }
            $options[$option] = array('label' => $v('extraoptions/' . $option . '/label'), 'items' => $items);
        }
        $id = (int)$v('internal/id');
        $catalogue[$id] = array(
            'id' => $id, 'group' => (int)$v('internal/groupid'), 'title' => $v('information/title'),
            'price' => (int)$v('pricing/yourprice'), 'tax' => $v('charging/tax'),
            'shipping' => (int)$v('charging/shipping'), 'handling' => (int)$v('charging/handling'),
            'reference' => $v('information/refcode'),
            'rule' => $v('quantity/typequantity'), 'default' => (int)$v('quantity/defaultquantity'),
            'min' => (int)$v('quantity/minrangequantity'), 'max' => (int)$v('quantity/maxrangequantity'),
            'options' => $options, 'picture' => $v('images/main/small'),
        );
    }
    return $catalogue;
}

// Whether the shop shows the group of that id: one it lists, or one that
// holds a product it offers. A group whose last product was taken out, or
// that was never published, is in neither.
function vs_group_offered($id)
{
    foreach (vs_catalogue() as $product) {
        if ($product['group'] === $id) return true;
    }
    return (new DOMXPath(vs_documents()['groups']))->query('/root/group[id = ' . (int)$id . ']')->length > 0;
}

// An amount in hundredths as the customer reads it; the currency and the
// number stay on one line.
function vs_money($amount)
{
    $shop = vs_shop();
    $german = $shop['lang'] === 'de' || $shop['lang'] === 'es';
    $number = number_format($amount / 100, 2, $german ? ',' : '.', $german ? '.' : ',');
    return $german ? $number . "\u{a0}" . $shop['currency'] : $shop['currency'] . "\u{a0}" . $number;
}

// ---- Documents for the stylesheets --------------------------------------------------

// Serves "shop.xml", "groups.xml", "pages.xml", "products.xml" and
// "cart.xml" to the stylesheets' document() calls, from memory.
class VostrellDocumentStream
{
    public $context;
    private $data = '';
    private $position = 0;

    public function stream_open($path, $mode, $options, &$opened)
    {
        $name = basename(parse_url($path, PHP_URL_PATH));
        $docs = vs_documents();
        $map = array('shop.xml' => 'shop', 'groups.xml' => 'groups', 'pages.xml' => 'pages', 'products.xml' => 'products');
        if (isset($map[$name])) {
            $this->data = $docs[$map[$name]]->saveXML();
        } elseif ($name === 'cart.xml') {
            $this->data = vs_cart_document()->saveXML();
        } else {
            return false;
        }
        return true;
    }
    public function stream_read($count)
    {
        $chunk = substr($this->data, $this->position, $count);
        $this->position += strlen($chunk);
        return $chunk;
    }
    public function stream_eof() { return $this->position >= strlen($this->data); }
    public function stream_stat() { return array('size' => strlen($this->data)); }
    public function url_stat($path, $flags) { return array(); }
}

// The cart as a document: its lines and totals, as computed here.
function vs_cart_document()
{
    $totals = vs_current_totals();
    $doc = new DOMDocument('1.0', 'UTF-8');
    $root = $doc->appendChild($doc->createElement('cart'));
    $catalogue = vs_catalogue();
    foreach ($totals['lines'] as $line) {
        $item = $root->appendChild($doc->createElement('line'));
        $item->appendChild($doc->createElement('id'))->appendChild($doc->createTextNode($line['id']));
        $item->appendChild($doc->createElement('title'))->appendChild($doc->createTextNode($catalogue[$line['id']]['title']));
        $item->appendChild($doc->createElement('quantity'))->appendChild($doc->createTextNode($line['qty']));
        $item->appendChild($doc->createElement('total'))->appendChild($doc->createTextNode($line['total']));
    }
    foreach (array('subtotal', 'shipping', 'handling', 'tax', 'total') as $name) {
        $root->appendChild($doc->createElement($name))->appendChild($doc->createTextNode($totals[$name]));
    }
    return $doc;
}

// ---- Session ------------------------------------------------------------------------

function vs_session()
{
    if (session_status() === PHP_SESSION_ACTIVE) return;
    $secure = !empty($_SERVER['HTTPS']) && $_SERVER['HTTPS'] !== 'off';
    session_name('vostrellshop');
    session_set_cookie_params(array('lifetime' => 0, 'path' => '/', 'secure' => $secure,
                                    'httponly' => true, 'samesite' => 'Lax'));
    ini_set('session.use_strict_mode', '1');
    session_start();
    if (!isset($_SESSION['cart']) || !is_array($_SESSION['cart'])) $_SESSION['cart'] = array();
    if (empty($_SESSION['token'])) {
        $_SESSION['token'] = bin2hex(random_bytes(16));
        vs_session_began(true);
    }
    // What a payment provider told the server of this session's orders
    // since its last page is taken over before anything reads the cart.
    vs_orders();
}

function vs_token() { vs_session(); return $_SESSION['token']; }

// Whether the session began with this request: a form posted then comes
// from a page of a session that ended (or of none), whatever it holds.
function vs_session_began($began = null)
{
    static $now = false;
    if ($began !== null) $now = $began;
    return $now;
}

// A sentence for the customer on the next cart page (in the shop's
// language already), and the notes kept so far shown in a box.
function vs_notice($text)
{
    vs_session();
    if (!isset($_SESSION['notices']) || !is_array($_SESSION['notices'])) $_SESSION['notices'] = array();
    if (!in_array($text, $_SESSION['notices'], true)) $_SESSION['notices'][] = $text;
}

// A notice that speaks of an order (of its key): it takes the place of
// what was said of that order before and not yet shown, so that one box
// says what became of it, and tells the cart that the order was spoken of.
function vs_notice_of($key, $text)
{
    vs_session();
    if (!isset($_SESSION['noticesOf']) || !is_array($_SESSION['noticesOf'])) $_SESSION['noticesOf'] = array();
    if (isset($_SESSION['noticesOf'][$key]) && !empty($_SESSION['notices']) && is_array($_SESSION['notices'])) {
        $_SESSION['notices'] = array_values(array_diff($_SESSION['notices'], array($_SESSION['noticesOf'][$key])));
    }
    vs_notice($text);
    $_SESSION['noticesOf'][$key] = $text;
}

// Whether a notice not yet shown speaks of the order of key.
function vs_notice_spoke_of($key)
{
    return isset($_SESSION['noticesOf'][$key]);
}

// The notices stand at the top of the box, before what it held (the
// sentence of an empty cart too), so that they are read first.
function vs_show_notices(DOMNode $box)
{
    unset($_SESSION['noticesOf']);
    if (empty($_SESSION['notices']) || !is_array($_SESSION['notices'])) return;
    $first = $box->firstChild;
    foreach ($_SESSION['notices'] as $text) {
        $note = vs_text_with_times(vs_el($box, 'p', null, array('class' => 'notice', 'role' => 'status')), $text);
        if ($first) $box->insertBefore($note, $first);
    }
    unset($_SESSION['notices']);
}

// What the cart's lines were when the customer last saw them, against the
// shop as it is now: a publication may have taken a product out of the
// shop or changed its price. A line of a product no longer offered leaves
// the cart, a new price is taken; the customer is told of each. True when
// anything changed.
function vs_cart_reconcile()
{
    vs_session();
    $catalogue = vs_catalogue();
    $changed = false;
    foreach ($_SESSION['cart'] as $key => $line) {
        if (!is_array($line) || !isset($line['id'])) { unset($_SESSION['cart'][$key]); continue; }
        $title = isset($line['title']) && is_string($line['title']) && $line['title'] !== '' ? $line['title'] : '#' . $line['id'];
        if (!isset($catalogue[$line['id']])) {
            unset($_SESSION['cart'][$key]);
            vs_notice(sprintf(vs_t('%s was taken out of your cart: the shop no longer offers it.'), $title));
            $changed = true;
            continue;
        }
        $product = $catalogue[$line['id']];
        if (isset($line['unit']) && (int)$line['unit'] !== $product['price']) {
            vs_notice(sprintf(vs_t('The price of %1$s changed from %2$s to %3$s.'), $product['title'],
                              vs_money((int)$line['unit']), vs_money($product['price'])));
            $changed = true;
        }
        $_SESSION['cart'][$key]['unit'] = $product['price'];
        $_SESSION['cart'][$key]['title'] = $product['title'];
    }
    return $changed;
}

// Says why the shop holds another quantity of a product than the one asked.
function vs_quantity_notice(array $product, $held)
{
    $limits = vs_quantity_limits($product);
    if ($limits === null) {
        vs_notice(sprintf(vs_t('%1$s comes only in a quantity of %2$d: your cart holds %2$d.'), $product['title'], $held));
    } else {
        vs_notice(sprintf(vs_t('%1$s is sold %2$d to %3$d at a time: your cart holds %4$d.'), $product['title'],
                          $limits[0], $limits[1], $held));
    }
}

function vs_token_ok()
{
    vs_session();
    return isset($_POST['token']) && is_string($_POST['token']) && hash_equals($_SESSION['token'], $_POST['token']);
}

// A form posted without the session's token ends here, with the page that
// says it expired (403): nothing of it is done.
function vs_expired_form_refused()
{
    if (!vs_token_ok()) vs_fail(403, 'This form has expired. Please go back, reload the page and try again.');
}

// A new session id, so that an id that another party planted in the
// customer's browser (or saw before) is of no use: the engine renews it
// whenever something is put into the cart and at the checkout. The form
// token is part of the session's data and stays: the pages the customer
// still has open in other tabs keep working, while a form of any other
// session is refused.
function vs_new_session_id()
{
    vs_session();
    session_regenerate_id(true);
}

function vs_current_totals()
{
    vs_session();
    $location = isset($_SESSION['location']) ? $_SESSION['location'] : null;
    $shipping = isset($_SESSION['shipping']) ? $_SESSION['shipping'] : null;
    return vs_cart_totals(array_values($_SESSION['cart']), vs_catalogue(), vs_shop(), $location, $shipping);
}

// ---- Rendering ------------------------------------------------------------------------

function vs_fail($status, $message)
{
    // A failure while the shop's page for a failure is being made (its data
    // or stylesheets cannot be read) ends in the plain page below.
    static $depth = 0;
    $depth++;
    http_response_code($status);
    if ($depth === 1) vs_send(vs_message_page($message));
    // The plain page still speaks the shop's language where it can be read,
    // fits a phone's screen and wears the theme's style sheet.
    $lang = $depth === 2 ? vs_shop()['lang'] : 'en';
    $text = $depth === 2 ? vs_t($message) : $message;
    $back = $depth === 2 ? vs_t('Back to the shop') : 'Back to the shop';
    vs_security_headers();
    header('Content-Type: text/html; charset=UTF-8');
    echo '<!DOCTYPE html><html lang="' . vs_h($lang) . '"><head><meta charset="utf-8">'
        . '<meta name="viewport" content="width=device-width, initial-scale=1"><title>' . vs_h($text) . '</title>'
        . '<link rel="stylesheet" href="tbdata/theme/theme.css"></head><body><main id="content" class="wrap">'
        . '<h1>' . vs_h($text) . '</h1><div class="message-page"><p><a class="button" href="index.php">' . vs_h($back)
        . '</a></p></div></main></body></html>';
    exit;
}

// A page of the shop (its language, header, navigation, footer and style)
// that tells the customer one thing and leads back into the shop.
function vs_message_page($message)
{
    $page = vs_render('paymentfinal.inc.php', array());
    $x = new DOMXPath($page);
    $main = $x->query('//main')->item(0);
    if (!$main) $main = vs_content_box($page);
    vs_clear($main);
    // Its first sentence is the heading, what follows says what to do; the
    // heading stands above the box, as on every step of the checkout.
    $sentences = preg_split('/(?<=[.!?])\s+/u', vs_t($message), 2);
    vs_el($main, 'h1', $sentences[0]);
    $section = vs_el($main, 'div', null, array('class' => 'message-page'));
    if (isset($sentences[1])) vs_el($section, 'p', $sentences[1]);
    vs_el(vs_el($section, 'p'), 'a', vs_t('Back to the shop'), array('href' => 'index.php', 'class' => 'button'));
    $title = $x->query('//head/title')->item(0);
    if ($title) {
        $name = vs_shop()['name'];
        $title->textContent = $sentences[0] . ($name !== '' ? " \u{2013} " . $name : '');
    }
    return $page;
}

// A page made from another page's stylesheet (the cart's) that shows
// something else: its heading and title say what the page is about.
function vs_heading(DOMDocument $page, $text)
{
    $x = new DOMXPath($page);
    $heading = $x->query('//main//h1')->item(0);
    if ($heading) {
        vs_clear($heading);
        $heading->appendChild($page->createTextNode($text));
    }
    $title = $x->query('//head/title')->item(0);
    if ($title) {
        $name = vs_shop()['name'];
        $title->textContent = $text . ($name !== '' ? " \u{2013} " . $name : '');
    }
}

// A page include rendered against an input document, as a DOM to finish.
function vs_render($include, array $parameters, $input = 'products')
{
    if (!in_array('vostrell', stream_get_wrappers(), true)) stream_wrapper_register('vostrell', 'VostrellDocumentStream');
    $file = vs_language_folder() . '/' . $include;
    $raw = @file_get_contents($file);
    $stylesheet = new DOMDocument();
    if ($raw === false || !$stylesheet->loadXML(vs_strip_php($raw), LIBXML_NONET)) vs_fail(404, 'This page does not exist.');
    // document('shop.xml') and the like resolve to the documents in memory.
    $stylesheet->documentURI = 'vostrell://shop/' . $include;
    $processor = new XSLTProcessor();
    $processor->importStylesheet($stylesheet);
    foreach ($parameters as $name => $value) $processor->setParameter('', $name, (string)$value);
    $html = $processor->transformToXML(vs_documents()[$input]);
    if ($html === false || $html === null) vs_fail(500, 'The page cannot be shown.');
    $page = new DOMDocument();
    $page->loadHTML('<?xml encoding="UTF-8">' . $html, LIBXML_NOERROR | LIBXML_NOWARNING | LIBXML_NONET);
    foreach ($page->childNodes as $node) {
        if ($node->nodeType === XML_PI_NODE) { $page->removeChild($node); break; }
    }
    vs_live_links($page);
    return $page;
}

// The pages name groups and products as files ("group5.php",
// "product3.php"); the live shop shows them through its two viewers, and
// the product form adds to the cart with the session's token.
function vs_live_links(DOMDocument $page)
{
    $x = new DOMXPath($page);
    foreach ($x->query('//a[@href]') as $a) {
        $href = $a->getAttribute('href');
        if (preg_match('/^group(\d+)\.php\z/', $href, $m)) $a->setAttribute('href', 'viewcategory.php?groupID=' . $m[1]);
        elseif (preg_match('/^product(\d+)\.php\z/', $href, $m)) $a->setAttribute('href', 'viewitem.php?productID=' . $m[1]);
    }
    foreach ($x->query('//form[.//input[@name="product"]]') as $form) {
        $form->setAttribute('action', 'controller.php');
        $form->setAttribute('method', 'post');
        vs_hidden($form, 'action', 'add');
        vs_hidden($form, 'token', vs_token());
        // A quantity field left empty (letters typed in it) is named by the
        // browser before the form goes, as in the cart.
        foreach ($x->query('.//input[@type="number"][@name="quantity"]', $form) as $field) {
            $field->setAttribute('required', 'required');
        }
    }
}

function vs_hidden(DOMElement $form, $name, $value)
{
    $input = $form->ownerDocument->createElement('input');
    $input->setAttribute('type', 'hidden');
    $input->setAttribute('name', $name);
    $input->setAttribute('value', (string)$value);
    $form->insertBefore($input, $form->firstChild);
    return $input;
}

// An element with text (escaped by the DOM).
function vs_el(DOMNode $parent, $name, $text = null, array $attributes = array())
{
    $doc = $parent instanceof DOMDocument ? $parent : $parent->ownerDocument;
    $element = $doc->createElement($name);
    foreach ($attributes as $key => $value) $element->setAttribute($key, (string)$value);
    if ($text !== null) $element->appendChild($doc->createTextNode((string)$text));
    $parent->appendChild($element);
    return $element;
}

// An element holding a text whose times ("2026-12-15 17:53 UTC") stand
// whole on one line: a narrow screen would break a date at its hyphens.
function vs_text_with_times(DOMElement $element, $text)
{
    $doc = $element->ownerDocument;
    $parts = preg_split('/(\d{4}-\d\d-\d\d \d\d:\d\d UTC)/', (string)$text, -1, PREG_SPLIT_DELIM_CAPTURE);
    foreach ($parts as $i => $part) {
        if ($part === '') continue;
        if ($i % 2) vs_el($element, 'span', $part, array('style' => 'white-space: nowrap'));
        else $element->appendChild($doc->createTextNode($part));
    }
    return $element;
}

// The element of the page that holds the cart or a payment step: the
// template's cart box or message section, else the main content.
function vs_content_box(DOMDocument $page)
{
    $x = new DOMXPath($page);
    foreach (array('//*[contains(concat(" ", @class, " "), " cart-box ")]',
                   '//*[contains(concat(" ", @class, " "), " message-page ")]', '//main', '//body') as $query) {
        $found = $x->query($query)->item(0);
        if ($found) return $found;
    }
    return $page->documentElement;
}

function vs_clear(DOMNode $node)
{
    while ($node->firstChild) $node->removeChild($node->firstChild);
}

function vs_send(DOMDocument $page)
{
    vs_security_headers();
    header('Content-Type: text/html; charset=UTF-8');
    echo $page->saveHTML();
    exit;
}

function vs_redirect($location)
{
    vs_security_headers();
    header('Location: ' . $location, true, 303);
    exit;
}

// The page's address in this site, for the payment providers' return links.
function vs_site_url($file)
{
    $secure = !empty($_SERVER['HTTPS']) && $_SERVER['HTTPS'] !== 'off';
    $host = isset($_SERVER['HTTP_HOST']) && preg_match('/^[A-Za-z0-9.\-:\[\]]+\z/', $_SERVER['HTTP_HOST'])
        ? $_SERVER['HTTP_HOST'] : 'localhost';
    $dir = rtrim(str_replace('\\', '/', dirname(isset($_SERVER['SCRIPT_NAME']) ? $_SERVER['SCRIPT_NAME'] : '/')), '/');
    return ($secure ? 'https://' : 'http://') . $host . $dir . '/' . $file;
}

// ---- The cart page --------------------------------------------------------------------

// A cart-changing form: posts to the controller with the token.
function vs_cart_form(DOMNode $parent, $action, $class = 'inline')
{
    $form = vs_el($parent, 'form', null, array('method' => 'post', 'action' => 'controller.php', 'class' => $class));
    vs_hidden($form, 'token', vs_token());
    vs_hidden($form, 'action', $action);
    return $form;
}

// The cart's lines and totals: four columns on any screen (product, price,
// quantity, total); a line's Update and Remove buttons sit with its
// quantity, so no column stands empty beside the totals.
function vs_cart_table(DOMNode $box, array $totals, $editable)
{
    $catalogue = vs_catalogue();
    $table = vs_el($box, 'table', null, array('class' => 'cart-table'));
    $head = vs_el(vs_el($table, 'thead'), 'tr');
    foreach (array('Product' => '', 'Price' => 'amount', 'Quantity' => 'quantity', 'Total' => 'amount') as $heading => $class) {
        vs_el($head, 'th', vs_t($heading), $class ? array('scope' => 'col', 'class' => $class) : array('scope' => 'col'));
    }
    $body = vs_el($table, 'tbody');
    foreach ($totals['lines'] as $line) {
        $product = $catalogue[$line['id']];
        $row = vs_el($body, 'tr', null, array('class' => 'cart-line', 'data-product' => $line['id']));
        $cell = vs_el($row, 'td', null, array('class' => 'cart-item'));
        vs_el($cell, 'a', $product['title'], array('href' => 'viewitem.php?productID=' . $line['id']));
        foreach (array('option1', 'option2') as $option) {
            if (isset($line[$option]) && isset($product['options'][$option]['items'][$line[$option]])) {
                vs_el($cell, 'div', $product['options'][$option]['label'] . ': ' . $product['options'][$option]['items'][$line[$option]],
                      array('class' => 'cart-option'));
            }
        }
    // Each cell names its column too: a phone shows a line's cells under
    // each other, each with its name, rather than columns wider than it.
        vs_el($row, 'td', vs_money($line['unit']), array('class' => 'amount', 'data-label' => vs_t('Price')));
        $qtyCell = vs_el($row, 'td', null, array('class' => 'quantity', 'data-label' => vs_t('Quantity')));
        $limits = vs_quantity_limits($product);
        if ($editable && $limits !== null) {
            $form = vs_cart_form($qtyCell, 'update');
            vs_hidden($form, 'line', $line['key']);
            // The most of the product in the field: the browser says so
            // before the form is sent. 0 takes the line out (the shop
            // says why a quantity below the product's least is raised),
            // and an empty field (letters typed in it) is named by the
            // browser rather than sent as no change at all.
            vs_el($form, 'input', null, array('type' => 'number', 'name' => 'quantity', 'value' => $line['qty'],
                                              'min' => 0, 'max' => $limits[1], 'step' => 1, 'required' => 'required',
                                              'title' => vs_t('A whole number; 0 takes the line out of your cart.'),
                                              'aria-label' => vs_t('Quantity')));
            vs_el($form, 'button', vs_t('Update'), array('type' => 'submit', 'class' => 'button small'));
        } else {
            vs_el($qtyCell, 'span', (string)$line['qty'], array('class' => 'count'));
        }
        vs_el($row, 'td', vs_money($line['total']), array('class' => 'amount line-total', 'data-label' => vs_t('Total')));
        if ($editable) {
            $form = vs_cart_form($qtyCell, 'remove');
            vs_hidden($form, 'line', $line['key']);
            vs_el($form, 'button', vs_t('Remove'), array('type' => 'submit', 'class' => 'button small secondary'));
        }
    }
    $foot = vs_el($table, 'tfoot');
    foreach (array('subtotal' => 'Subtotal', 'shipping' => 'Shipping', 'handling' => 'Handling', 'tax' => 'Tax', 'total' => 'Total') as $key => $label) {
        if ($key === 'handling' && $totals['handling'] === 0) continue;
        $row = vs_el($foot, 'tr', null, array('class' => 'cart-' . $key));
        vs_el($row, 'th', vs_t($label), array('colspan' => 3, 'scope' => 'row'));
        vs_el($row, 'td', vs_money($totals[$key]), array('class' => 'amount', 'id' => 'cart-' . $key));
    }
}

function vs_cart_page()
{
    vs_session();
    vs_cart_reconcile();
    $page = vs_render('cart.inc.php', array('pageID' => 3));
    $box = vs_content_box($page);
    $totals = vs_current_totals();
    if (!$totals['lines']) {
        vs_order_held_notices();
        vs_order_paid_elsewhere_notice();
        vs_show_notices($box);
        vs_send($page);
    }
    vs_clear($box);
    vs_order_held_notices();
    vs_order_outstanding_notice();
    vs_show_notices($box);
    vs_cart_table($box, $totals, true);

    // Shipping option and tax location; each choice says what it costs
    // this cart, so that the customer need not try each one.
    $shop = vs_shop();
    $lines = array_values($_SESSION['cart']);
    $with = function ($location, $shipping) use ($lines, $shop) {
        return vs_cart_totals($lines, vs_catalogue(), $shop, $location, $shipping);
    };
    $form = vs_cart_form($box, 'settings', 'cart-settings');
    $options = vs_shipping_options($shop);
    if ($options) {
        $field = vs_el($form, 'div', null, array('class' => 'field'));
        vs_el($field, 'label', vs_t('Shipping'), array('for' => 'shipping'));
        $select = vs_el($field, 'select', null, array('id' => 'shipping', 'name' => 'shipping'));
        if ($totals['shippingChoice'] === null) vs_el($select, 'option', vs_t('Please choose'), array('value' => ''));
        foreach ($options as $i => $row) {
            $cost = $with($totals['location'], $i)['shipping'];
            // The field names what it costs: an option says the choice's name
            // and its cost only, so that a phone's narrow closed field shows
            // it whole (so for the tax locations too).
            $option = vs_el($select, 'option', $row['description'] . ': ' . vs_money($cost), array('value' => $i));
            if ($totals['shippingChoice'] === $i) $option->setAttribute('selected', 'selected');
        }
    }
    if ($shop['taxes']) {
        $field = vs_el($form, 'div', null, array('class' => 'field'));
        vs_el($field, 'label', vs_t('Tax location'), array('for' => 'location'));
        $select = vs_el($field, 'select', null, array('id' => 'location', 'name' => 'location'));
        foreach ($shop['taxes'] as $name => $unused) {
            $tax = $with($name, $totals['shippingChoice'])['tax'];
            $option = vs_el($select, 'option', $name . ': ' . vs_money($tax), array('value' => $name));
            if ($totals['location'] === $name) $option->setAttribute('selected', 'selected');
        }
    }
    if ($options || $shop['taxes']) vs_el($form, 'button', vs_t('Recalculate'), array('type' => 'submit', 'class' => 'button small'));

    // Checkout.
    $methods = vs_payment_methods();
    $checkout = vs_el($box, 'div', null, array('class' => 'checkout'));
    if ($totals['shippingChoice'] === null) {
        vs_el($checkout, 'p', vs_t('Please choose a shipping option before you check out.'), array('class' => 'notice'));
    } elseif (!$methods) {
        vs_el($checkout, 'p', vs_t('This shop takes no payments online yet.'), array('class' => 'notice'));
    } else {
        foreach ($methods as $file => $label) {
            $form = vs_el($checkout, 'form', null, array('method' => 'post', 'action' => $file, 'class' => 'inline'));
            vs_hidden($form, 'token', vs_token());
            vs_el($form, 'button', vs_t($label), array('type' => 'submit', 'class' => 'button'));
        }
    }
    vs_el(vs_el($box, 'p'), 'a', vs_t('Continue shopping'), array('href' => 'index.php', 'class' => 'button secondary'));
    vs_send($page);
}

// More than any line of the cart takes: a quantity typed with more digits
// than the cart reads stands for it.
const VS_QUANTITY_BEYOND = 1000000000;

// The cart's changes (POST only, with the session's token); back to the
// cart page afterwards.
function vs_controller()
{
    vs_session();
    if ($_SERVER['REQUEST_METHOD'] !== 'POST') vs_redirect('cart.php');
    vs_expired_form_refused();
    // What the customer saw may be of the shop before a publication.
    vs_cart_reconcile();
    $catalogue = vs_catalogue();
    $action = vs_request_text($_POST, 'action');
    $number = function ($name) {
        return isset($_POST[$name]) && is_string($_POST[$name]) && preg_match('/^\s*-?\d{1,9}\s*\z/', $_POST[$name])
            ? (int)$_POST[$name] : null;
    };
    // A quantity is any whole number: one of more digits than an integer
    // holds is larger (or, with its minus, smaller) than any line takes,
    // and is held as the product's rule says, as a smaller one would be.
    // (typed: the number as the customer reads it back.)
    $typed = '';
    $quantity = function () use (&$typed) {
        if (!isset($_POST['quantity']) || !is_string($_POST['quantity'])
            || !preg_match('/^\s*(-?)0*(\d+)\s*\z/', $_POST['quantity'], $m)) {
            return null;
        }
        $typed = ($m[2] === '0' ? '' : $m[1]) . $m[2];
        $magnitude = strlen($m[2]) > 9 ? VS_QUANTITY_BEYOND : (int)$m[2];
        return $m[1] === '-' ? -$magnitude : $magnitude;
    };
    if ($action === 'add') {
        $id = $number('product');
        if ($id === null || !isset($catalogue[$id])) vs_fail(404, 'This product is not available.');
        $product = $catalogue[$id];
        $choice = array();
        foreach (array('option1', 'option2') as $option) {
            $items = $product['options'][$option]['items'];
            if (!$items) { $choice[$option] = null; continue; }
            $picked = $number($option);
            $choice[$option] = $picked !== null && isset($items[$picked]) ? $picked : array_keys($items)[0];
        }
        $key = $id . ':' . (int)$choice['option1'] . ':' . (int)$choice['option2'];
        $asked = $quantity();
        if ($asked === null && isset($_POST['quantity'])) {
            // Letters or nothing in the product page's field (a browser
            // empties a number field it cannot read): nothing is added, and
            // the customer learns why.
            vs_notice(sprintf(vs_t('The quantity of %s could not be read: please type a whole number. Nothing was added to your cart.'),
                              $product['title']));
            vs_redirect('cart.php');
        }
        if ($asked !== null && $asked < 1) {
            // 0 or less, sent past the field's own check: nothing to add,
            // and the customer learns why nothing came, and the least this
            // product is sold in.
            $limits = vs_quantity_limits($product);
            vs_notice(sprintf(vs_t('The quantity of %1$s must be %2$d or more, not %3$s. Nothing was added to your cart.'),
                              $product['title'], $limits === null ? vs_allowed_quantity($product, null) : $limits[0],
                              $typed));
            vs_redirect('cart.php');
        }
        if (isset($_SESSION['cart'][$key])) {
            $asked = $_SESSION['cart'][$key]['qty'] + ($asked === null ? 1 : $asked);
        }
        $held = vs_allowed_quantity($product, $asked);
        if ($asked !== null && $held !== $asked) vs_quantity_notice($product, $held);
        unset($_SESSION['emptiedBy']);
        $_SESSION['cart'][$key] = array('key' => $key, 'id' => $id, 'option1' => $choice['option1'],
                                        'option2' => $choice['option2'], 'qty' => $held,
                                        'unit' => $product['price'], 'title' => $product['title']);
    } elseif ($action === 'update' || $action === 'remove') {
        $key = vs_request_text($_POST, 'line');
        if (!isset($_SESSION['cart'][$key])) {
            // A page of another tab, from before the line went: what the
            // customer saw there is not the cart any more.
            vs_notice(vs_t('Your cart changed in another window or tab. This is what it holds now.'));
        } else {
            $qty = $quantity();
            $line = $_SESSION['cart'][$key];
            $title = isset($catalogue[$line['id']]) ? $catalogue[$line['id']]['title'] : $line['title'];
            if ($action === 'remove') {
                unset($_SESSION['cart'][$key]);
            } elseif ($qty === 0) {
                // The field's way to take a line out: said, since a
                // quantity typed is not a button pressed.
                unset($_SESSION['cart'][$key]);
                vs_notice(sprintf(vs_t('%s was taken out of your cart: its quantity was set to 0.'), $title));
            } elseif ($qty !== null && $qty < 0) {
                // Below 0, sent past the field's own check: the line stays
                // as it was, and the customer learns why.
                vs_notice(sprintf(vs_t('The quantity of %1$s cannot be below 0: your cart still holds %2$d (0 takes the line out of your cart).'),
                                  $title, $line['qty']));
            } elseif ($qty !== null && isset($catalogue[$_SESSION['cart'][$key]['id']])) {
                $product = $catalogue[$_SESSION['cart'][$key]['id']];
                $held = vs_allowed_quantity($product, $qty);
                if ($held !== $qty) vs_quantity_notice($product, $held);
                $_SESSION['cart'][$key]['qty'] = $held;
            } elseif ($action === 'update') {
                // Letters, a fraction or nothing: the line stays as it was,
                // and the customer learns why nothing changed.
                vs_notice(vs_t('The quantity could not be read: please type a whole number (0 takes the line out of your cart).'));
            }
        }
    } elseif ($action === 'settings') {
        $shop = vs_shop();
        $shipping = $number('shipping');
        if ($shipping !== null && isset(vs_shipping_options($shop)[$shipping])) $_SESSION['shipping'] = $shipping;
        if (isset($_POST['location']) && is_string($_POST['location']) && isset($shop['taxes'][$_POST['location']])) {
            $_SESSION['location'] = $_POST['location'];
        }
    }
    // Whatever the cart held before: an id planted before this purchase
    // must not see it.
    if ($action === 'add') vs_new_session_id();
    vs_redirect('cart.php');
}

// ---- Pages ------------------------------------------------------------------------------

function vostrell_run($name, array $arguments = array())
{
    $get = function ($key) {
        return isset($_GET[$key]) && is_string($_GET[$key]) && preg_match('/^\d{1,9}\z/', $_GET[$key]) ? (int)$_GET[$key] : null;
    };
    switch ($name) {
        case 'index':
            vs_session();
            vs_send(vs_render('index.inc.php', array('pageID' => 1)));
        case 'category':
            vs_session();
            vs_send(vs_render('catpage.inc.php', array('pageID' => 2)));
        case 'viewcategory':
            vs_session();
            $group = $get('groupID');
            if ($group === null) vs_redirect('category.php');
            // A group the shop does not show answers as a product no longer
            // offered does: 404, the page saying so in the shop's language.
            if (!vs_group_offered($group)) http_response_code(404);
            vs_send(vs_render('group.inc.php', array('groupID' => $group)));
        case 'viewitem':
            vs_session();
            $id = $get('productID');
            $catalogue = vs_catalogue();
            if ($id === null || !isset($catalogue[$id])) http_response_code(404);
            $group = $id !== null && isset($catalogue[$id]) ? $catalogue[$id]['group'] : -1;
            vs_send(vs_render('product.inc.php', array('groupID' => $group, 'productID' => $id === null ? -1 : $id)));
        case 'page':
            vs_session();
            vs_static_page(isset($arguments['pageID']) ? (int)$arguments['pageID'] : -1);
        case 'cart':
            vs_cart_page();
        case 'controller':
            vs_controller();
        case 'checkoutpps':
        case 'checkoutans':
        case 'checkoutpp':
        case 'checkoutgc':
        case 'authnetrelay':
            vs_payment_page($name);
    }
    vs_fail(404, 'This page does not exist.');
}

// One of the owner's pages: its include is named after its file name.
function vs_static_page($id)
{
    $x = new DOMXPath(vs_documents()['pages']);
    $page = $x->query('/root/pages/page[id = ' . (int)$id . ']')->item(0);
    if (!$page) vs_fail(404, 'This page does not exist.');
    $file = trim($x->query('filename', $page)->item(0)->textContent);
    if ($file === '' || strpbrk($file, "/\\\0") !== false || $file === '.' || $file === '..') vs_fail(404, 'This page does not exist.');
    $home = trim($x->query('type', $page)->item(0)->textContent) === 'home';
    vs_send(vs_render($file . '.inc.php', array('pageID' => (int)$id), $home ? 'products' : 'pages'));
}

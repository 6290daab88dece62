<?php
// What the payment providers' text fields are told, case by case: a line's
// chosen options (an option's name gives way before a chosen value), its
// product, and single texts. The providers count their limits in bytes of
// the UTF-8 sent, so every case is measured so, and a cut never falls inside
// a character as a reader sees it. php php_provider_texts.php <folder of the
// engine's php files>. Prints one line per failing case and "N cases passed"
// when all pass; exits 1 on a failure.
define('VOSTRELL_ROOT', __DIR__);
require $argv[1] . '/shop.php';

$size = 'Size and shape of the plant as it is delivered to your door';
$pot = 'Pot, saucer and the colour of the ribbon on the gift card';
$grown = 'Large, grown for three years in the open field, cut back before shipping and sent upright in a cardboard '
       . 'sleeve with a care card';
$word = str_repeat('Gartenpflanzgefaessuntersetzer', 6);
$gross = 'Groß, drei Jahre im Freiland gezogen, vor dem Versand zurückgeschnitten und aufrecht in einer Papphülle '
       . 'mit Pflegekarte verschickt';
$tamano = 'Tamaño y forma de la planta tal como llega a su puerta';
$maceta = 'Maceta, platillo y el color de la cinta de la tarjeta de regalo';
$grande = 'Grande, cultivado tres años al aire libre, podado antes del envío y enviado de pie en una funda de cartón '
        . 'con una tarjeta de cuidados';
$japanese = '大きいサイズの鉢植えで三年間屋外で育てた苗を剪定してから段ボールの筒に立てて手入れカード付きでお届けします';
$options = function (array $options, $limit) { return vs_provider_options($options, $limit); };

// name, what the field is told, its limit in bytes, expected
$cases = array(
    array('short options stand whole', $options(array(array('Size', 'Small'), array('Pot', 'Plastic')), 127), 127,
          'Size: Small / Pot: Plastic'),
    array('long names give way to the chosen values, cut between words',
          $options(array(array($size, 'Large'), array($pot, 'Terracotta')), 127), 127,
          'Size and shape of the plant as it is delivered to…: Large / Pot, saucer and the colour of the ribbon on the…: Terracotta'),
    array('a long name beside a short one: the short one whole', $options(array(array($size, 'Large'), array('Pot', 'Terracotta')), 60),
          60, 'Size and shape of the plant as…: Large / Pot: Terracotta'),
    array('a value longer than the field: short names whole, the value cut, the next value whole',
          $options(array(array('Size', $grown), array('Pot', 'Plastic')), 127), 127,
          'Size: Large, grown for three years in the open field, cut back before shipping and sent upright in a… / Pot: Plastic'),
    array('long names and a long value: the names down to their start, the values share the rest',
          $options(array(array($size, $grown), array($pot, 'Terracotta with a saucer')), 127), 127,
          'Size and shape…: Large, grown for three years in the open field, cut back… / Pot, saucer and…: Terracotta with a saucer'),
    array('a name of one word longer than the field is cut inside it', $options(array(array($word, 'Large')), 40), 40,
          substr($word, 0, 30) . '…: Large'),
    array('a field too short for the names\' starts: names and values share it',
          $options(array(array($size, 'Large'), array($pot, 'Terracotta')), 30), 30, 'Siz…: Large / Pot…: Ter…'),

    // Letters of two bytes and more: the limit holds for the bytes.
    array('German: a long value cut between words within the bytes, the next value whole',
          $options(array(array('Größe', $gross), array('Übertopf', 'Terrakotta, glasiert')), 127), 127,
          'Größe: Groß, drei Jahre im Freiland gezogen, vor dem Versand zurückgeschnitten und… / Übertopf: Terrakotta, glasiert'),
    array('Russian: 86 characters but 156 bytes, so the names give way to the values',
          $options(array(array('Размер и форма растения при доставке', 'Большой'), array('Горшок, поддон и цвет ленты', 'Терракота')), 127),
          127, 'Размер и форма растения…: Большой / Горшок, поддон и цвет…: Терракота'),
    array('Spanish: long names give way to long values',
          $options(array(array($tamano, 'Grande, cultivado tres años al aire libre'), array($maceta, 'Terracota esmaltada')), 127), 127,
          'Tamaño y forma de la…: Grande, cultivado tres años al aire libre / Maceta, platillo y el color de…: Terracota esmaltada'),
    array('127 bytes of two-byte letters stand whole', $options(array(array('Größe', str_repeat('ä', 59))), 127), 127,
          'Größe: ' . str_repeat('ä', 59)),
    array('129 bytes in 67 characters are cut, between two letters', $options(array(array('Größe', str_repeat('ä', 60))), 127), 127,
          'Größe: ' . str_repeat('ä', 57) . '…'),
    array('a letter with a combining accent is never parted from it',
          $options(array(array('Farb', str_repeat("e\u{301}", 41))), 127), 127, 'Farb: ' . str_repeat("e\u{301}", 39) . '…'),
    array('a flag is never cut in half', $options(array(array('Flagge', str_repeat("\u{1F1E9}\u{1F1EA}", 20))), 127), 127,
          'Flagge: ' . str_repeat("\u{1F1E9}\u{1F1EA}", 14) . '…'),
    array('Japanese without spaces: cut between characters of three bytes', $options(array(array('サイズ', $japanese)), 127), 127,
          'サイズ: ' . implode('', array_slice(preg_split('//u', $japanese, -1, PREG_SPLIT_NO_EMPTY), 0, 37)) . '…'),

    // Single texts: a line's name for Authorize.Net (31) and PayPal (127).
    array('a name within 31 characters but over 31 bytes is cut', vs_provider_text('Überraschungstüte für Gärtner', 31), 31,
          'Überraschungstüte für…'),
    array('a German name cut between words', vs_provider_text('Gartenschere für Rosenstöcke mit Lederholster', 31), 31,
          'Gartenschere für…'),
    array('a Spanish name cut between words', vs_provider_text('Tijeras de podar con funda de piel, diseño español', 31), 31,
          'Tijeras de podar con funda…'),
    array('a word of two-byte letters longer than the field', vs_provider_text(str_repeat('ß', 30), 31), 31,
          str_repeat('ß', 14) . '…'),
    array('a field too short for the ellipsis stays empty', vs_provider_text('Größe', 2), 2, ''),
    array('a name that fits stands whole, a no-break space a space', vs_provider_text("Rosé\u{a0}d'Anjou", 127), 127, "Rosé d'Anjou"),

    // Authorize.Net's description of a line: the product's name and the
    // chosen values before the options' names.
    array('a line described',
          vs_provider_described(array('title' => 'Red Rose', 'options' => array(array($size, $grown), array($pot, 'Terracotta'))), 127, '<|>'),
          127, 'Red Rose (Size and shape…: Large, grown for three years in the open field, cut back… / Pot, saucer and…: Terracotta)'),
    array('a Spanish line described within 255 bytes',
          vs_provider_described(array('title' => 'Rosal trepador «Gloria de Dijon»',
                                      'options' => array(array($tamano, $grande), array($maceta, 'Terracota esmaltada'))), 255, '<|>'),
          255, 'Rosal trepador «Gloria de Dijon» (Tamaño y forma de la…: ' . $grande . ' / Maceta, platillo y el color…: Terracota esmaltada)'),
);

$failed = 0;
foreach ($cases as $case) {
    list($name, $got, $limit, $expected) = $case;
    if ($got !== $expected || vs_bytes($got) > $limit || !preg_match('//u', $got)) {
        $failed++;
        echo 'FAIL ' . $name . ': expected "' . $expected . '", got "' . $got . '" (' . vs_bytes($got) . " bytes)\n";
    }
}

if ($failed) exit(1);
echo count($cases) . " cases passed\n";

<?php
// What the payment providers' text fields are told of a line's chosen
// options, case by case: php php_provider_texts.php <folder of the engine's
// php files>. Prints one line per failing case and "N cases passed" when all
// pass; exits 1 on a failure.
define('VOSTRELL_ROOT', __DIR__);
require $argv[1] . '/shop.php';

$size = 'Size and shape of the plant as it is delivered to your door';
$pot = 'Pot, saucer and the colour of the ribbon on the gift card';
$grown = 'Large, grown for three years in the open field, cut back before shipping and sent upright in a cardboard '
       . 'sleeve with a care card';
$word = str_repeat('Gartenpflanzgefaessuntersetzer', 6);

// name, options (name, chosen value), limit, expected
$cases = array(
    array('short options stand whole', array(array('Size', 'Small'), array('Pot', 'Plastic')), 127,
          'Size: Small / Pot: Plastic'),
    array('long names give way to the chosen values, cut between words', array(array($size, 'Large'), array($pot, 'Terracotta')), 127,
          'Size and shape of the plant as it is delivered to your…: Large / Pot, saucer and the colour of the ribbon on the…: Terracotta'),
    array('a long name beside a short one: the short one whole', array(array($size, 'Large'), array('Pot', 'Terracotta')), 60,
          'Size and shape of the plant as it…: Large / Pot: Terracotta'),
    array('a value longer than the field: short names whole, the value cut, the next value whole',
          array(array('Size', $grown), array('Pot', 'Plastic')), 127,
          'Size: Large, grown for three years in the open field, cut back before shipping and sent upright in a cardboard… / Pot: Plastic'),
    array('long names and a long value: the names down to their start, the values share the rest',
          array(array($size, $grown), array($pot, 'Terracotta with a saucer')), 127,
          'Size and shape…: Large, grown for three years in the open field, cut back before… / Pot, saucer and…: Terracotta with a saucer'),
    array('a name of one word longer than the field is cut inside it', array(array($word, 'Large')), 40,
          substr($word, 0, 32) . '…: Large'),
    array('a field too short for the names\' starts: names and values share it', array(array($size, 'Large'), array($pot, 'Terracotta')), 30,
          'Size…: Large / Pot,…: Terra…'),
);

$failed = 0;
foreach ($cases as $case) {
    $got = vs_provider_options($case[1], $case[2]);
    if ($got !== $case[3] || vs_length($got) > $case[2]) {
        $failed++;
        echo 'FAIL ' . $case[0] . ': expected "' . $case[3] . '", got "' . $got . '" (' . vs_length($got) . ")\n";
    }
}

// Authorize.Net's description of a line: the product's name and the chosen
// values before the options' names.
$described = vs_provider_described(array('title' => 'Red Rose', 'options' => array(array($size, $grown), array($pot, 'Terracotta'))),
                                   127, '<|>');
$expected = 'Red Rose (Size and shape…: Large, grown for three years in the open field, cut back before… / Pot, saucer and…: Terracotta)';
if ($described !== $expected) {
    $failed++;
    echo 'FAIL a line described: expected "' . $expected . '", got "' . $described . "\"\n";
}

if ($failed) exit(1);
echo count($cases) + 1 . " cases passed\n";

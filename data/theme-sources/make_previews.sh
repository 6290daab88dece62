#!/bin/sh
# Makes the themes' preview pictures again, in English, German and Spanish:
# test_generator's ThemePreviewTest.ThemePreviewsInEachLanguage generates the
# sample shop in each language with the theme archive of that language and
# renders its home, product and cart pages with headless Chromium (640 x 400);
# this script runs it and copies the pictures into each theme folder:
# previews/ (English) and lang/previews-de/, lang/previews-es/, which the
# build packs into the German and Spanish archives. Look at every picture
# before committing them.
#   data/theme-sources/make_previews.sh [build folder]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
build=${1:-$source/build}
cmake --build "$build" --target test_generator vostrell_data -j"${VOSTRELL_BUILD_JOBS:-4}"
tests="$build/tests/generator"
rm -rf "$tests/artifacts/previews"
(cd "$tests" && VOSTRELL_SOURCE_DIR="$source" VOSTRELL_DATA_DIR="$build/share/vostrell" \
    ./test_generator --gtest_filter="*ThemePreviewTest.ThemePreviewsInEachLanguage/*")
for theme in "$here"/*/; do
    name=$(basename "$theme")
    made="$tests/artifacts/previews/$name"
    [ -d "$made" ] || continue
    for lang in en de es; do
        if [ "$lang" = en ]; then target="$theme/previews"; else target="$theme/lang/previews-$lang"; fi
        mkdir -p "$target"
        cp "$made/$lang/home.png" "$made/$lang/product.png" "$made/$lang/cart.png" "$target/"
    done
done
echo "previews made: $(ls "$here"/*/previews/*.png "$here"/*/lang/previews-*/*.png | wc -l) pictures"

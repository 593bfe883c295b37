#!/usr/bin/env bash
# Brings the English catalogue up to date with the texts in the code: every text of the windows
# (Qt's translate and the Tr of scene/words.h) and every text of the core and the runner (Words
# and TIRHAN_WORD of sim/words.h), written in Russian with its context. New texts come in
# unfinished (translate them with Qt Linguist, linguist-qt6, or by hand), texts gone from the code
# are dropped. Without arguments the catalogue in translations/; with one, that file (the test
# translations_complete updates a copy and compares).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
catalogue=${1:-$root/translations/tirhan_en.ts}
lupdate=/usr/lib/qt6/bin/lupdate
[ -x "$lupdate" ] || bash "$root/scripts/deps.sh"
cd "$root"
"$lupdate" -silent -locations none -no-obsolete -extensions cpp,h \
  -tr-function-alias translate+=Words,translate+=Tr,QT_TRANSLATE_NOOP+=TIRHAN_WORD \
  -source-language ru -target-language en \
  sim persist observe tools scene ui -ts "$catalogue"

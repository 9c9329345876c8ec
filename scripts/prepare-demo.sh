#!/usr/bin/env bash
# Starts the server and creates the demo databases and the suite's folder when
# they are missing. A second run finds everything in place and changes nothing.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
ADMIN="$BUILD_DIR/cadveiculos-admin"
SUITE_DIR="${MIROVANT_DIR:-$HOME/mirovant}"
CENTRAL_FILE=/var/lib/firebird/3.0/data/mirovant.fdb
INI="$BUILD_DIR/MIROVANT.INI"

bash "$ROOT/scripts/start-server.sh"

mkdir -p "$SUITE_DIR"
if [ ! -f "$INI" ]; then
  # Fixed columns: 48-character label, a blank, the value; Windows line ends.
  printf 'CONFIGURACOES DA ESTACAO DE TRABALHO\r\n%-48s %s\r\n%-48s %s\r\n%-48s %s\r\n%-48s %s\r\n' \
    'IP DO SERVIDOR CENTRAL.........................:' '127.0.0.1' \
    'COR DE FUNDO DAS TELAS.........................:' '15790320' \
    'TEMPO PARA LOGOFF AUTOMATICO...................:' '30' \
    'LOG DE ATIVIDADES..............................:' 'SIM' > "$INI"
  echo "prepare-demo: wrote $INI"
else
  echo "prepare-demo: $INI already in place"
fi

if [ ! -f "$CENTRAL_FILE" ]; then
  MIROVANT_DIR="$SUITE_DIR" "$ADMIN" create-db '127.0.0.1:C:\mirovant\dados\mirovant.bd' --no-manual --demo
else
  echo "prepare-demo: central database already in place ($CENTRAL_FILE)"
fi
if [ ! -f "$SUITE_DIR/TUTORIAL.BD" ]; then
  "$ADMIN" create-db --no-central --manual "$SUITE_DIR/TUTORIAL.BD" --demo
else
  echo "prepare-demo: manual database already in place ($SUITE_DIR/TUTORIAL.BD)"
fi
MIROVANT_DIR="$SUITE_DIR" "$ADMIN" check "$INI"

#!/usr/bin/env bash
# Pictures of every screen, taken from the real program on the demo database,
# into docs/screenshots/ (or $SCREENSHOTS_DIR). It installs what it needs,
# builds, starts the demo server and prepares the demo databases as
# scripts/demo.sh does, then starts the program under Xvfb with openbox, logs
# in as FARMACEUTICA by keys and opens each screen as a user would.
#
# It stops with an error naming the screen when a screen did not appear (its
# window is missing, or the picture did not change after the keys or clicks
# that open it), so it is also a smoke test of the real executable.
#
#   SCREENSHOTS_DISPLAY=:N   the X display to start (default: the first free from :90)
#   SCREENSHOTS_PORT=P       take the pictures on a demo database of their own,
#                            on a private server on 127.0.0.1:P, instead of the
#                            shared demo server on 3050 (nothing of the demo
#                            server is then touched)
#
# The program runs in a suite folder of its own (a temporary one), so a
# recent login of the suite is never taken over and the login panel shows.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
OUT="${SCREENSHOTS_DIR:-$ROOT/docs/screenshots}"
ADMIN="$BUILD_DIR/cadveiculos-admin"
PORT="${SCREENSHOTS_PORT:-}"

say() { printf 'screenshots: %s\n' "$*"; }
die() { printf 'screenshots: %s\n' "$*" >&2; exit 1; }

# --- packages, build, databases -------------------------------------------
bash "$ROOT/scripts/install-packages.sh" xvfb openbox xdotool imagemagick x11-utils
bash "$ROOT/scripts/install-packages.sh"
BUILD_DIR="$BUILD_DIR" bash "$ROOT/scripts/build.sh"

WORK="$(mktemp -d /tmp/cadv-screenshots.XXXXXX)"
SUITE="$WORK/mirovant"
PROGRAM_DIR="$BUILD_DIR"
mkdir -p "$SUITE" "$WORK/cwd"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -n "$PORT" ]; then bash "$ROOT/scripts/test-server.sh" stop "$WORK/server" >/dev/null 2>&1 || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

if [ -n "$PORT" ]; then
  bash "$ROOT/scripts/test-server.sh" start "$WORK/server" "$PORT"
  MIROVANT_DIR="$SUITE" "$ADMIN" create-db "127.0.0.1/$PORT:C:\\mirovant\\dados\\mirovant.bd" --no-manual --demo
  # The program reads MIROVANT.INI beside itself: a program folder of its own.
  PROGRAM_DIR="$WORK/program"
  mkdir -p "$PROGRAM_DIR"
  cp "$BUILD_DIR/cadveiculos" "$PROGRAM_DIR/"
  printf 'CONFIGURACOES DA ESTACAO DE TRABALHO\r\n%-48s %s\r\n%-48s %s\r\n%-48s %s\r\n' \
    'IP DO SERVIDOR CENTRAL.........................:' "127.0.0.1/$PORT" \
    'COR DE FUNDO DAS TELAS.........................:' '15790320' \
    'TEMPO PARA LOGOFF AUTOMATICO...................:' '30' > "$PROGRAM_DIR/MIROVANT.INI"
else
  BUILD_DIR="$BUILD_DIR" bash "$ROOT/scripts/prepare-demo.sh"
fi
"$ADMIN" create-db --no-central --manual "$SUITE/TUTORIAL.BD" --demo >/dev/null

# --- display ----------------------------------------------------------------
DISPLAY_NAME="${SCREENSHOTS_DISPLAY:-}"
if [ -z "$DISPLAY_NAME" ]; then
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then DISPLAY_NAME=":$n"; break; fi
  done
  [ -n "$DISPLAY_NAME" ] || die "nenhum display livre entre :90 e :140."
fi
export DISPLAY="$DISPLAY_NAME"
Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || die "o Xvfb não abriu o display $DISPLAY."
openbox >"$WORK/openbox.log" 2>&1 &
pids+=($!)
sleep 1

# --- the program ------------------------------------------------------------
(cd "$WORK/cwd" && MIROVANT_DIR="$SUITE" exec "$PROGRAM_DIR/cadveiculos") >"$WORK/program.log" 2>&1 &
pids+=($!)
PROGRAM_PID=$!

window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

wait_window() { # title-regex -> window id
  local id=""
  for _ in $(seq 100); do
    id="$(window_named "$1")"
    [ -n "$id" ] && break
    kill -0 "$PROGRAM_PID" 2>/dev/null || { cat "$WORK/program.log" >&2; die "o programa terminou antes de mostrar \"$1\"."; }
    sleep 0.2
  done
  [ -n "$id" ] || die "a janela \"$1\" não apareceu."
  printf '%s\n' "$id"
}

WIN="$(wait_window 'Cadastro de Ve')"
xdotool windowactivate --sync "$WIN" >/dev/null 2>&1 || true
sleep 1

mkdir -p "$OUT"
previous=""
# Saves the window `id` as OUT/name.png once it differs from the previous
# picture; fails naming the screen when it never does.
shot() { # name description [window-id]
  local name=$1 what=$2 id=${3:-$WIN} file="$OUT/$1.png" diff
  for _ in $(seq 25); do
    sleep 0.4
    import -display "$DISPLAY" -window "$id" "$WORK/shot.png" 2>/dev/null || continue
    if [ -z "$previous" ]; then break; fi
    # Pixels that differ; ImageMagick may write a large count as 1.2e+05.
    diff="$(compare -metric AE "$previous" "$WORK/shot.png" null: 2>&1 | awk '{ printf "%d", $1 }' || true)"
    if [ "${diff:-0}" -gt 200 ] 2>/dev/null; then break; fi
    diff=""
  done
  if [ -n "$previous" ] && [ -z "${diff:-}" ]; then
    cp "$WORK/shot.png" "$WORK/failed-$name.png"
    die "a tela \"$what\" não apareceu (a imagem não mudou)."
  fi
  convert "$WORK/shot.png" -strip -define png:compression-level=9 "$file"
  cp "$WORK/shot.png" "$WORK/previous.png"
  previous="$WORK/previous.png"
  say "$name.png: $what"
}

key() { xdotool key --window "$WIN" --clearmodifiers "$@"; sleep 0.3; }
type_text() { xdotool type --window "$WIN" --delay 40 "$1"; sleep 0.2; }
# A click at x, y of the window's client area.
click_at() { xdotool mousemove --window "$WIN" "$1" "$2" click "${3:-1}"; sleep 0.3; }
double_click_at() { xdotool mousemove --window "$WIN" "$1" "$2" click --repeat 2 --delay 80 1; sleep 0.3; }

# Login: the name is pre-filled with the system's user; the user types his own.
shot 01-login "painel de login"
click_at 295 167
key ctrl+a
type_text FARMACEUTICA
key Tab
type_text 123
key Return
sleep 1
# A vehicle with a technical sheet, QC tests and purchases: found by the search.
key alt+q
type_text "creme nao"
key Return
shot 02-registro "painel do registro de veículos"

key alt+t
shot 03-tabela "tabela de veículos"
key alt+f
sleep 0.5

double_click_at 120 100
shot 04-dcb "descrição padrão e código DCB"
key Escape
sleep 0.5

key alt+q
shot 05-pesquisa "caixa de pesquisa"
key ctrl+a
type_text creme
key Return
shot 06-pesquisa-descricoes "lista de descrições encontradas"
key Escape
sleep 0.5
key alt+q
key ctrl+a
type_text hidrogel
key Return
shot 07-pesquisa-sinonimos "lista de sinônimos encontrados"
key Escape
sleep 0.5

key alt+n
shot 08-sinonimos "sinônimos"
key alt+f
sleep 0.5

key alt+c
shot 09-incompativeis "substâncias incompatíveis"
type_text acid
key Return
shot 10-incompativeis-opcoes "opções mais próximas (incompatíveis)"
key Escape
sleep 0.3
key alt+o
sleep 0.5

key alt+a
shot 11-itens-associados "itens associados"
key alt+o
sleep 0.5

key alt+h
shot 12-ficha-tecnica "ficha técnica"
click_at $((89 + 229 + 117)) $((117 + 376 + 14)) # "Salvar"
sleep 0.5

click_at $((13 + 119)) $((44 + 15)) # "Especificações para o C.Q."
shot 13-controle-qualidade "especificações para controle de qualidade"
click_at $((15 + 660 + 37)) $((78 + 43 + 17)) # "Voltar"
sleep 0.5

click_at $((656 + 58)) $((44 + 15)) # "Ultima Compra"
shot 14-ultimas-compras "últimas compras"
click_at $((252 + 354 + 83)) $((105 + 341 + 15)) # "Ocultar - Ultimas Compras"
sleep 0.5

# The manual opens at the page of the control under the mouse, from its
# pop-up menu "Ajuda".
click_at 400 100 3 # the description
sleep 0.5
xdotool key --clearmodifiers Down Return
MANUAL="$(wait_window 'Manual do MIROVANT')"
previous=""
shot 15-manual "manual" "$MANUAL"
xdotool windowactivate --sync "$MANUAL" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4 # openbox asks the window to close
for _ in $(seq 25); do [ -z "$(window_named 'Manual do MIROVANT')" ] && break; sleep 0.2; done
[ -z "$(window_named 'Manual do MIROVANT')" ] || die "o manual não fechou."

# "&Fechar" ends the program.
xdotool windowactivate --sync "$WIN" >/dev/null 2>&1 || true
key alt+f
for _ in $(seq 50); do kill -0 "$PROGRAM_PID" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$PROGRAM_PID" 2>/dev/null; then die "o programa não terminou com \"Fechar\"."; fi
wait "$PROGRAM_PID" || die "o programa terminou com erro: $(tail -n 5 "$WORK/program.log")"
say "pronto: $(ls "$OUT"/*.png | wc -l) imagens em $OUT"

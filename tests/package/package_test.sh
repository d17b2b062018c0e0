#!/usr/bin/env bash
# The installed suite: package_test.sh install BUILD  installs the build into a temporary prefix
# and runs what a church does with it from PATH; package_test.sh deb BUILD  makes the Debian
# package and checks what it holds and that its kirv runs. Each step says what failed.
set -euo pipefail
mode=$1
build=$2
work=$(mktemp -d)
trap 'tmux -L "kirv-package-$$" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

programs=(kirv kirv-setup kirv-sample)
links=(krvinp krvedi krvved krvmnt krvatt krvarchm krvretm krvhlp krvlst krvlst2 krvlst3)
no_church='kirv: this folder holds no church; make one with  kirv-setup FOLDER "CHURCH NAME"  and start kirv in FOLDER'

# check_bin DIR: the programs and the links to kirv are there
check_bin() {
    for p in "${programs[@]}"; do [ -x "$1/$p" ] && [ ! -L "$1/$p" ] || fail "$1/$p is not an installed program"; done
    for l in "${links[@]}"; do [ "$(readlink "$1/$l")" = kirv ] || fail "$1/$l is not a link to kirv"; done
}

# check_runs DIR: kirv from PATH in a folder without a church, a job program on its own, and a new church
check_runs() {
    local bin=$1
    mkdir "$work/empty"
    local rc=0
    (cd "$work/empty" && PATH="$bin:$PATH" kirv </dev/null >"$work/out" 2>"$work/err") || rc=$?
    [ $rc -eq 1 ] || fail "kirv in a folder without a church ended with $rc"
    [ "$(cat "$work/err")" = "$no_church" ] || fail "kirv in a folder without a church said: $(cat "$work/err")"
    [ -z "$(ls -A "$work/empty")" ] || fail "kirv left files in a folder without a church: $(ls -A "$work/empty")"
    (cd "$work/empty" && PATH="$bin:$PATH" krvinp </dev/null >"$work/out" 2>&1) || fail "krvinp on its own did not end at once"
    [ ! -s "$work/out" ] || fail "krvinp on its own wrote: $(cat "$work/out")"

    PATH="$bin:$PATH" kirv-setup "$work/church" "FIRST CHURCH OF SPRINGFIELD" >/dev/null || fail "kirv-setup"
    for f in CHURCH.DAT LCOLOR.DAT kirv.ini; do [ -s "$work/church/$f" ] || fail "kirv-setup wrote no $f"; done
    PATH="$bin:$PATH" kirv-sample "$work/sample" 5 >/dev/null || fail "kirv-sample"
    [ -s "$work/sample/MASFL.DAT" ] || fail "kirv-sample wrote no persons"

    # kirv from PATH in the new church, on a terminal: the first-time church profile
    if command -v tmux >/dev/null; then
        local t=(tmux -L "kirv-package-$$")
        "${t[@]}" -f /dev/null new-session -d -x 80 -y 25 -c "$work/church" "env PATH=$bin:$PATH TERM=xterm kirv; sleep 5"
        for _ in $(seq 50); do
            "${t[@]}" capture-pane -p | grep -q "CHURCH PROFILE" && return 0
            sleep 0.1
        done
        fail "kirv did not show the church profile in a new church: $("${t[@]}" capture-pane -p)"
    fi
}

case "$mode" in
    install)
        cmake --install "$build" --prefix "$work/prefix" >/dev/null
        check_bin "$work/prefix/bin"
        check_runs "$work/prefix/bin"
        ;;
    deb)
        cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >/dev/null
        deb=$(ls "$work"/deb/kirvanta_*.deb)
        contents=$(dpkg-deb -c "$deb")
        for p in "${programs[@]}" "${links[@]}"; do
            grep -q " \./usr/bin/$p\( -> kirv\)\?$" <<<"$contents" || fail "the package holds no /usr/bin/$p"
        done
        [ "$(dpkg-deb -f "$deb" Package)" = kirvanta ] || fail "package name"
        dpkg-deb -x "$deb" "$work/root"
        check_bin "$work/root/usr/bin"
        check_runs "$work/root/usr/bin"
        ;;
    *) fail "mode $mode" ;;
esac
echo "ok: $mode"

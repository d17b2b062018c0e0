#!/usr/bin/env bash
# The installed suite, as an administrator installs it:
#   package_test.sh install BUILD "COMMANDS"  cmake --install --strip into a temporary prefix;
#   package_test.sh deb BUILD "COMMANDS"      the Debian package made by cpack, checked by lintian
#                                             and installed with dpkg into a temporary root.
# Either way only the COMMANDS are on PATH, each with its manual page, the job programs are links
# to kirv in lib/kirvanta, and what a church does runs from PATH: a sample church in tmux too.
# Each step says what failed.
set -euo pipefail
mode=$1
build=$2
read -r -a commands <<<"$3"
work=$(mktemp -d)
socket=$work/tmux.socket
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

links=(krvinp krvedi krvved krvmnt krvatt krvarchm krvretm krvhlp krvlst krvlst2 krvlst3)
no_church='kirv: this folder holds no church; make one with  kirv-setup FOLDER "CHURCH NAME"  and start kirv in FOLDER'

# check_tree ROOT: the commands alone in bin, stripped, each with its manual page that man reads;
# the job programs as links to kirv; the documents
check_tree() {
    local root=$1
    [ "$(ls "$root/bin" | sort)" = "$(printf '%s\n' "${commands[@]}" | sort)" ] ||
        fail "on PATH: $(ls "$root/bin" | tr '\n' ' '), not only ${commands[*]}"
    for c in "${commands[@]}"; do
        [ -x "$root/bin/$c" ] && [ ! -L "$root/bin/$c" ] || fail "$root/bin/$c is not an installed program"
        grep -q '\.symtab' <<<"$(readelf -S "$root/bin/$c")" && fail "$c is not stripped"
        local page=$root/share/man/man1/$c.1.gz
        [ -f "$page" ] || fail "no manual page $page"
        local warnings
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >"$work/page") ||
            fail "man -l $page"
        [ -z "$warnings" ] || fail "man -l $page warns: $warnings"
        grep -q "^NAME" "$work/page" && grep -q "^ *$c " "$work/page" || fail "the manual page of $c: $(head -5 "$work/page")"
    done
    for l in "${links[@]}"; do
        [ "$(readlink "$root/lib/kirvanta/$l")" = ../../bin/kirv ] || fail "$root/lib/kirvanta/$l is not a link to kirv"
    done
    [ "$(ls "$root/lib/kirvanta" | wc -l)" -eq ${#links[@]} ] || fail "lib/kirvanta holds $(ls "$root/lib/kirvanta")"
    for d in README.md.gz files.md.gz changelog.gz copyright; do
        [ -s "$root/share/doc/kirvanta/$d" ] || fail "no share/doc/kirvanta/$d"
    done
    grep -q "MASFL.DAT" <<<"$(zcat "$root/share/doc/kirvanta/files.md.gz")" || fail "files.md does not describe the data files"
}

# check_runs ROOT: kirv from PATH answers its options and refuses a folder without a church, touching
# nothing there; a job program on its own ends at once; kirv-setup and kirv-sample make churches; kirv
# runs the sample church in a terminal, its job programs too
check_runs() {
    local bin=$1/bin
    mkdir "$work/empty"
    local rc=0
    (cd "$work/empty" && PATH="$bin:$PATH" kirv </dev/null >"$work/out" 2>"$work/err") || rc=$?
    [ $rc -eq 1 ] || fail "kirv in a folder without a church ended with $rc"
    [ "$(cat "$work/err")" = "$no_church" ] || fail "kirv in a folder without a church said: $(cat "$work/err")"
    (cd "$work/empty" && PATH="$bin:$PATH" kirv --version >"$work/out") || fail "kirv --version"
    grep -qx "kirv [0-9.]*" "$work/out" || fail "kirv --version said: $(cat "$work/out")"
    rc=0
    (cd "$work/empty" && PATH="$bin:$PATH" kirv --colour 2>/dev/null) || rc=$?
    [ $rc -eq 2 ] || fail "kirv --colour ended with $rc"
    (cd "$work/empty" && "$1/lib/kirvanta/krvinp" </dev/null >"$work/out" 2>&1) || fail "krvinp on its own did not end at once"
    [ ! -s "$work/out" ] || fail "krvinp on its own wrote: $(cat "$work/out")"
    [ -z "$(ls -A "$work/empty")" ] || fail "kirv left files in a folder without a church: $(ls -A "$work/empty")"

    PATH="$bin:$PATH" kirv-setup "$work/church" "FIRST CHURCH OF SPRINGFIELD" >/dev/null || fail "kirv-setup"
    for f in CHURCH.DAT LCOLOR.DAT kirv.ini; do [ -s "$work/church/$f" ] || fail "kirv-setup wrote no $f"; done
    PATH="$bin:$PATH" kirv-sample "$work/sample" 12 >/dev/null || fail "kirv-sample"
    [ -s "$work/sample/MASFL.DAT" ] || fail "kirv-sample wrote no persons"
    # A roster moved in before the first profile, which kirv then asks for as in any new church.
    printf 'Last Name,First Name,Address,City,State,Zip\r\nLEE,BOB,1 ELM STREET,ENON,OH,45323\r\n' >"$work/roster.csv"
    PATH="$bin:$PATH" kirv-import "$work/church" "$work/roster.csv" >"$work/out" || fail "kirv-import: $(cat "$work/out")"
    [ -s "$work/church/MASFL.DAT" ] || fail "kirv-import wrote no persons"

    command -v tmux >/dev/null || fail "tmux is not installed (tools/install-build-deps --test)"
    local t=(tmux -S "$socket" -f /dev/null)
    # wait_for TEXT: the pane shows TEXT within five seconds
    wait_for() {
        for _ in $(seq 100); do
            grep -qF "$1" <<<"$("${t[@]}" capture-pane -p -t kirv)" && return 0
            sleep 0.05
        done
        fail "\"$1\" did not show; the pane was: $("${t[@]}" capture-pane -p -t kirv)"
    }
    "${t[@]}" set-option -g remain-on-exit on \; new-session -d -s kirv -x 80 -y 25 -c "$work/sample" \
        "PATH='$bin':\$PATH; kirv; echo \$? >'$work/status'"
    wait_for "Enter password:"
    "${t[@]}" send-keys -t kirv -l PASTOR
    wait_for "Current date:"
    "${t[@]}" send-keys -t kirv Enter
    wait_for "INQUIRE/EDIT personal info"
    "${t[@]}" send-keys -t kirv -l 2
    wait_for "ENTER record number or name of desired person"
    "${t[@]}" send-keys -t kirv Escape
    wait_for "INQUIRE/EDIT personal info"
    "${t[@]}" send-keys -t kirv Escape
    wait_for "Exit KIRV"
    "${t[@]}" send-keys -t kirv Enter
    for _ in $(seq 100); do
        [ -s "$work/status" ] && break
        sleep 0.05
    done
    [ "$(cat "$work/status" 2>/dev/null)" = 0 ] ||
        fail "kirv on the sample church did not end with 0: $("${t[@]}" capture-pane -p -t kirv)"
}

case "$mode" in
    install)
        cmake --install "$build" --prefix "$work/prefix" --strip >/dev/null
        check_tree "$work/prefix"
        check_runs "$work/prefix"
        ;;
    deb)
        command -v lintian >/dev/null || fail "lintian is not installed (tools/install-build-deps --test)"
        cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack" 2>&1 || fail "cpack: $(cat "$work/cpack")"
        deb=$(ls "$work"/deb/kirvanta_*.deb)
        [ "$(dpkg-deb -f "$deb" Package)" = kirvanta ] || fail "package name"
        depends=$(dpkg-deb -f "$deb" Depends)
        for needed in "libc6 (>= " libcairo2 libpango-1.0-0 libpangocairo-1.0-0 libxlsxwriter fonts-dejavu-core; do
            case "$depends" in *"$needed"*) ;; *) fail "Depends without $needed: $depends" ;; esac
        done
        lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"

        # Installed with dpkg into an empty root of its own (its libraries are the machine's).
        root=$work/root
        mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
        touch "$root/var/lib/dpkg/status"
        dpkg --root="$root" --log="$work/dpkg.log" --force-not-root --force-depends --install "$deb" \
            >"$work/dpkg" 2>&1 || fail "dpkg --install: $(cat "$work/dpkg")"
        installed_size=$(dpkg-deb -f "$deb" Installed-Size)
        # the files' bytes, and at most one KiB more for each file, folder and link
        counted=$(find "$root/usr" -type f -printf '%s\n' | awk '{ bytes += $1 } END { print int(bytes / 1024) }')
        entries=$(find "$root/usr" | wc -l)
        [ "$installed_size" -ge "$counted" ] && [ "$installed_size" -le $((counted + entries + 1)) ] ||
            fail "Installed-Size $installed_size for $counted KiB of files"
        check_tree "$root/usr"
        check_runs "$root/usr"
        ;;
    *) fail "mode $mode" ;;
esac
echo "ok: $mode"

#!/bin/bash
# scripts/install-deps against stand-in dpkg-query, id, sudo and apt-get:
# what it installs, through what, and what it says when it cannot.
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL ($case): $*"
  failures=$((failures + 1))
}

# One case: the uid, whether sudo exists, the packages reported missing.
run_case() {
  case=$1 uid=$2 with_sudo=$3 missing=$4
  bin=$work/$case/bin
  mkdir -p "$bin"
  ln -s "$(command -v grep)" "$bin/grep"
  log=$work/$case/log
  : >"$log"
  cat >"$bin/dpkg-query" <<FAKE
#!/bin/bash
for p in $missing; do [ "\${!#}" = "\$p" ] && exit 1; done
echo -n "install ok installed"
FAKE
  printf '#!/bin/bash\necho %s\n' "$uid" >"$bin/id"
  printf '#!/bin/bash\necho "apt-get $*" >>%s\n' "$log" >"$bin/apt-get"
  if [ "$with_sudo" = yes ]; then
    printf '#!/bin/bash\necho -n "sudo " >>%s\n"$@"\n' "$log" >"$bin/sudo"
  fi
  chmod +x "$bin"/*
  PATH=$bin "$BASH" "$script" >"$work/$case/out" 2>"$work/$case/err"
  status=$?
}

run_case nothing-missing 1000 no ""
[ $status -eq 0 ] || fail "status $status"
[ ! -s "$log" ] || fail "ran: $(cat "$log")"
[ ! -s "$work/$case/err" ] || fail "said: $(cat "$work/$case/err")"

run_case root 0 no "xvfb xauth"
[ $status -eq 0 ] || fail "status $status"
grep -qx "apt-get update -qq" "$log" || fail "no update: $(cat "$log")"
grep -qx "apt-get install -y -qq --no-install-recommends xvfb xauth" "$log" || fail "no install: $(cat "$log")"

run_case sudo 1000 yes "xauth"
[ $status -eq 0 ] || fail "status $status"
grep -qx "sudo apt-get install -y -qq --no-install-recommends xauth" "$log" || fail "not through sudo: $(cat "$log")"

run_case no-root-no-sudo 1000 no "qt6-base-dev xvfb"
[ $status -ne 0 ] || fail "status 0"
[ ! -s "$log" ] || fail "ran: $(cat "$log")"
[ "$(wc -l <"$work/$case/err")" -eq 1 ] || fail "not one line: $(cat "$work/$case/err")"
grep -q "apt-get install -y --no-install-recommends qt6-base-dev xvfb$" "$work/$case/err" ||
  fail "no install line: $(cat "$work/$case/err")"

[ $failures -eq 0 ] && echo "all cases passed"
exit $((failures != 0))

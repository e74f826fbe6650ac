# The checks of the variables and arguments of scripts/run, scripts/test and
# scripts/fuzz, sourced by each before anything is installed, built or run: a
# bad value is refused in one line that names it (exit 2). Plain bash, since
# python3 may come only with the set-up.

# refuse NAME RULE VALUE
refuse() {
  echo "$1 takes $2, not '$3'" >&2
  exit 2
}

# check_flag NAME VALUE: 0 or 1.
check_flag() {
  case "$2" in
    0|1) ;;
    *) refuse "$1" "0 or 1" "$2" ;;
  esac
}

# check_seconds NAME VALUE: at most six digits, so the services' time-out (30 s
# more than the client's) stays a plain count too.
check_seconds() {
  [[ "$2" =~ ^[1-9][0-9]{0,5}$ ]] ||
    refuse "$1" "whole seconds from 1 to 999999 (digits only, no leading 0)" "$2"
}


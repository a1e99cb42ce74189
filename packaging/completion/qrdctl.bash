# bash completion for qrdctl                                    -*- shell-script -*-
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installed as share/bash-completion/completions/qrdctl, where the bash-completion package
# loads it on first use; it needs none of that package's helpers, so it also works sourced
# from ~/.bashrc. It completes the commands, the options each command takes, parameter files
# (*.el and folders) for write, export, diff and -o, zip archives for bundle's -o, port:PORT and
# backups by name (as `qrdctl backups` lists them) for diff, and serial ports for
# -p: ttyUSB*, ttyACM* and ttyS* in /dev by name (a ttyS without hardware behind it is left
# out, as `qrdctl ports` does), or any path once the word holds a slash.

# Serial port names and paths beginning with $1, added to COMPREPLY. _qrdctl_dev and _qrdctl_sys,
# when set, stand for /dev and /sys/class/tty (tests/completion.sh sets them).
_qrdctl_ports()
{
    local dev=${_qrdctl_dev:-/dev} sys=${_qrdctl_sys:-/sys/class/tty} f name
    local -a found=() names=()
    if [[ $1 == */* || $1 == .* || $1 == "~"* ]]; then
        mapfile -t found < <(compgen -f -- "$1")
        COMPREPLY+=("${found[@]}")
        compopt -o filenames 2>/dev/null
        return
    fi
    while read -r f; do
        name=${f##*/}
        if [[ $name == ttyS* && -r $sys/$name/type && $(<"$sys/$name/type") == 0 ]]; then
            continue
        fi
        names+=("$name")
    done < <(compgen -G "$dev/ttyUSB*"; compgen -G "$dev/ttyACM*"; compgen -G "$dev/ttyS*")
    mapfile -t found < <(compgen -W "${names[*]}" -- "$1")
    COMPREPLY+=("${found[@]}")
}

# Parameter files (*.el; with $2, *.$2) and folders beginning with $1, added to COMPREPLY.
_qrdctl_files()
{
    local -a found=()
    mapfile -t found < <(compgen -d -- "$1"; compgen -f -X "!*.${2:-el}" -- "$1")
    COMPREPLY+=("${found[@]}")
    compopt -o filenames 2>/dev/null
}

# Presets beginning with $1: the names of the user's (below XDG_DATA_HOME) and the program's
# (_qrdctl_presets, when set, stands for the program's folder), and *.qrdpreset files.
_qrdctl_presets()
{
    local data=${XDG_DATA_HOME:-$HOME/.local/share} f
    local -a names=() found=()
    for f in "${_qrdctl_presets:-/usr/share/qrdcontroller/presets}"/*.qrdpreset "$data"/qrdcontroller/presets/*.qrdpreset; do
        [[ -f $f ]] && names+=("$(basename "$f" .qrdpreset)")
    done
    mapfile -t found < <(compgen -W "${names[*]}" -- "$1"; compgen -d -- "$1"; compgen -f -X '!*.qrdpreset' -- "$1")
    COMPREPLY+=("${found[@]}")
    compopt -o filenames 2>/dev/null
}

# Backups beginning with $1, by the name `qrdctl backups` lists them (without ".el"), from the
# backups folder below XDG_DATA_HOME; a leftover of an unfinished backup is no backup.
_qrdctl_backups()
{
    local dir=${XDG_DATA_HOME:-$HOME/.local/share}/qrdcontroller/backups f
    local -a names=() found=()
    for f in "$dir"/?*_[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]_[0-9][0-9]-[0-9][0-9]-[0-9][0-9]*.el; do
        [[ -f $f ]] && names+=("$(basename "$f" .el)")
    done
    mapfile -t found < <(compgen -W "${names[*]}" -- "$1")
    COMPREPLY+=("${found[@]}")
}

_qrdctl()
{
    COMPREPLY=()
    # The words up to the cursor, with "--port=ttyUSB0" and "port:ttyUSB0" in one piece again:
    # bash splits words at = and : as well.
    local -a words=()
    local i w
    for ((i = 0; i <= COMP_CWORD; i++)); do
        w=${COMP_WORDS[i]}
        if ((${#words[@]} > 1)) && [[ $w == [=:]* || ${words[-1]} == *[=:] ]]; then
            words[-1]+=$w
        else
            words+=("$w")
        fi
    done
    local cur=${words[-1]} prev=
    ((${#words[@]} > 1)) && prev=${words[-2]}

    # The command and how many arguments it has before the word being completed.
    local command='' arguments=0 skip=''
    for w in "${words[@]:1:${#words[@]}-2}"; do
        if [[ -n $skip ]]; then
            skip=
            continue
        fi
        case $w in
        -p | --port | -o | --output | --timeout | --region | --note) skip=1 ;;
        -*) ;;
        *) if [[ -z $command ]]; then command=$w; else arguments=$((arguments + 1)); fi ;;
        esac
    done

    case $prev in
    -p | --port)
        _qrdctl_ports "$cur"
        return
        ;;
    -o | --output)
        _qrdctl_files "$cur" "$([[ $command == bundle ]] && echo zip)"
        return
        ;;
    --timeout | --note)
        return
        ;;
    --region)
        mapfile -t COMPREPLY < <(compgen -W "eu uk us-20 us-28 au ca none" -- "$cur")
        return
        ;;
    esac
    # A value glued to its option (--port=ttyUSB0) or to port: in diff. Bash replaces only what
    # follows the = or : when it split the word there, else the whole word.
    local glued=
    case $cur in
    --port=*)
        glued=--port=
        _qrdctl_ports "${cur#*=}"
        ;;
    --output=*)
        glued=--output=
        _qrdctl_files "${cur#*=}" "$([[ $command == bundle ]] && echo zip)"
        ;;
    --timeout=*)
        return
        ;;
    port:*)
        if [[ $command == diff ]]; then
            glued=port:
            _qrdctl_ports "${cur#port:}"
        fi
        ;;
    esac
    if [[ -n $glued ]]; then
        [[ ${COMP_WORDS[COMP_CWORD]} == "$cur" ]] && COMPREPLY=("${COMPREPLY[@]/#/$glued}")
        return
    fi

    local options
    case $command in
    ports) options="--json" ;;
    info) options="--port --json --timeout" ;;
    read) options="--port --output --json --timeout" ;;
    write) options="--port --all --dry-run --json --timeout --note --region" ;;
    apply) options="--port --dry-run --json --timeout --note --region" ;;
    presets | backups) options="--json" ;;
    diff) options="--json --timeout" ;;
    export) options="--json" ;;
    doctor) options="--port --json" ;;
    bundle) options="--output --port --json --timeout --all-notes" ;;
    *) options="--port --output --json --timeout --all --dry-run --note --region --all-notes --help --help-all --version" ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi

    case $command in
    "")
        mapfile -t COMPREPLY < <(compgen -W "ports info read write diff export doctor presets apply backups bundle" -- "$cur")
        ;;
    write | export)
        ((arguments < 1)) && _qrdctl_files "$cur"
        ;;
    apply)
        ((arguments < 1)) && _qrdctl_presets "$cur"
        ;;
    diff)
        if ((arguments < 2)); then
            _qrdctl_backups "$cur"
            _qrdctl_files "$cur"
            if [[ port: == "$cur"* ]]; then
                COMPREPLY+=(port:)
                ((${#COMPREPLY[@]} == 1)) && compopt -o nospace 2>/dev/null
            fi
        fi
        ;;
    *)
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        ;;
    esac
}

complete -F _qrdctl qrdctl

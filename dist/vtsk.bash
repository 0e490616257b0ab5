# bash completion for vtsk. Options are read from "vtsk COMMAND --help",
# so they always match the installed program.
_vtsk() {
  local cur prev
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD-1]}
  local commands="add edit list show next remove enable disable holiday log config run help"

  local cmd="" i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      --data) ((i++)) ;;
      -*) ;;
      *) cmd=${COMP_WORDS[i]}; break ;;
    esac
  done

  case $prev in
    --data|--folder) COMPREPLY=($(compgen -d -- "$cur")); return ;;
    --command|--alarm) COMPREPLY=($(compgen -f -- "$cur")); return ;;
    --type) COMPREPLY=($(compgen -W "run message both none" -- "$cur")); return ;;
    --rule) COMPREPLY=($(compgen -W "once day-of-week day-of-month monthly yearly custom" -- "$cur")); return ;;
    --unit) COMPREPLY=($(compgen -W "minutes hours days weeks months years" -- "$cur")); return ;;
    --shift) COMPREPLY=($(compgen -W "skip previous next" -- "$cur")); return ;;
    --except) COMPREPLY=($(compgen -W "weekends weekdays holidays" -- "$cur")); return ;;
    --date) COMPREPLY=($(compgen -W "today tomorrow" -- "$cur")); return ;;
  esac

  if [[ -z $cmd ]]; then
    COMPREPLY=($(compgen -W "$commands --data --quiet --json --help --version" -- "$cur"))
    return
  fi
  if [[ $cur == -* ]]; then
    local opts
    opts=$(vtsk "$cmd" --help 2>/dev/null | sed -n 's/^  \(-., \)\{0,1\}\(--[a-z-]*\).*/\2/p')
    COMPREPLY=($(compgen -W "$opts" -- "$cur"))
    return
  fi
  case $cmd in
    help) COMPREPLY=($(compgen -W "$commands" -- "$cur")) ;;
    holiday) [[ $prev == holiday ]] && COMPREPLY=($(compgen -W "add list remove" -- "$cur")) ;;
    config)
      [[ $prev == config ]] && COMPREPLY=($(compgen -W "HistoryExpires RemoveUncompleted
        StartUpSchedule StartUpToDo StartUpContacts StartUpClipboardSaver StartUpMinimized
        StartUpActive LogEvents FullSchedule NoTray MaximizeOnRun UseModalMessage
        UseExternalMessage UseWinMessage MonitorClipboard MaxClipboardEntries
        RepeatAlarmInterval ScriptingDelay BurstSize DateFormat MultiUser UserID LastWAVFile
        Debug MaxWindows" -- "$cur"))
      ;;
  esac
}
complete -F _vtsk vtsk

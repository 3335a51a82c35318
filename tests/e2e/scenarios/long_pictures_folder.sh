# A pictures folder whose path leaves no room for "Frimbola\": the default output
# folder cannot be made, so the first start says so and ends, writing no folder into
# the settings (and no frame beside the pictures folder as "...FrimbolaA0001001.jpg").
source "$E2E_LIB"

# 246 characters: "\Frimbola" still fits a path of 255 bytes, its final backslash does not.
pictures_win='C:\p'
for _ in $(seq 22); do pictures_win="$pictures_win\\abcdefghij"; done
check_eq "length of the pictures folder" 246 "${#pictures_win}"
mkdir -p "$(unix_path "$pictures_win")"
timeout 60 wine reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders' \
  /v 'My Pictures' /t REG_SZ /d "$pictures_win" /f >/dev/null 2>&1
check_eq "the shell's pictures folder" "$pictures_win" "$(drv special-folder mypictures)"

say "first start"
start_program
check_eq "warning" "フォルダが作成できません." "$(drv message-box-text 20000)"
wait_program
check_eq "exit code" 0 "$PROGRAM_EXIT"
[ ! -e "$(unix_path "$pictures_win\\Frimbola")" ] || fail "a Frimbola folder was made in the pictures folder"
ini=$(settings_file)
if [ -n "$ini" ] && ini_value "$ini" option outputfolder >/dev/null; then
  fail "outputfolder was written: $(ini_value "$ini" option outputfolder)"
fi
echo ok

# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Cases of the commands project and log, included by CMakeLists.txt: every
# ETS project export of the shared fixtures listed against its expected
# listing (tests/data/projects/, checked against the archives' XML), the
# corrupted and hostile ones refused, and the knxd and ETS recordings of
# tests/data decoded to the same values.

set(data "${CMAKE_CURRENT_SOURCE_DIR}/data")
set(fixtures "${PROJECT_SOURCE_DIR}/../shared/fixtures/knxproj")
set(bad "${CMAKE_CURRENT_BINARY_DIR}/bad_inputs")

# --- log: recordings of the same telegrams give the same values -----------
# The knxd recordings hold 14 frames of real knxd traffic; the last has a
# value too short for 9.001: it is shown with its bytes and why, and
# counted at the end. Every source prints the same seven columns: time
# ("-" in plain knxd text), source, destination, service, type, value, name.
set(expected_values
  "0.0.4	1/2/4	write	1.001	on	Kitchen light"
  "0.0.5	1/2/4	write	1.001	off	Kitchen light"
  "0.0.6	1/2/5	write	9.001	21.00 °C	Living room temperature"
  "0.0.7	1/2/5	write	9.001	-21.00 °C	Living room temperature"
  "0.0.8	1/2/5	read	9.001	-	Living room temperature"
  "0.0.9	1/2/4	response	1.001	on	Kitchen light"
  "0.0.4	1/2/7	write	5.001	50.2 %	Blind position"
  "0.0.5	1/2/8	write	14.056	20.5 W	Heat pump power, electric"
  "0.0.6	1/2/9	write	16.000	Hello	Display text"
  "0.0.7	1/2/10	write	3.007	increase 3	Dimmer"
  "0.0.8	1/2/11	write	-	12 34	-"
  "0.0.9	1/2/12	write	10.001	Wednesday 14:30:05	Clock"
  "0.0.4	1/2/13	write	9.001	invalid	Outdoor temperature"
  "0.0.5	1/2/5	write	9.001	0C (does not fit 9.001: value of 1 byte, SEMICOLON 9.001 takes 2 bytes)	Living room temperature")
# As a regular expression (a ';' cannot pass through a CMake list: the
# row says SEMICOLON), once with "-" and once with a time in front.
string(REPLACE "." "\\." expected_re "${expected_values}")
string(REPLACE "(" "\\(" expected_re "${expected_re}")
string(REPLACE ")" "\\)" expected_re "${expected_re}")
string(REPLACE ", SEMICOLON" "." expected_re "${expected_re}")
string(REPLACE ";" "\n-\t" expected_untimed_re "${expected_re}")
set(expected_untimed_re "\\A-\t${expected_untimed_re}\n\\Z")
set(not_fitting "^morvane-value: 1 telegram did not fit the type of its address$")
morvane_value_case(log:knxd STDOUT_RE "${expected_untimed_re}" STDERR "${not_fitting}"
  ARGS log --map "${data}/map.csv" "${data}/knxd_vbusmonitor1.txt")
morvane_value_case(log:knxd-stdin STDIN_FILE "${data}/knxd_vbusmonitor1.txt"
  STDOUT_RE "${expected_untimed_re}" STDERR "${not_fitting}"
  ARGS log --map "${data}/map.csv" -)
# knxtool groupsocketlisten, recorded from the same telegrams (knxd numbers
# its clients as it likes: any source), holds no frames; JSON says nothing
# of control fields. A value in the APCI is two hex digits with nothing
# after them, a data byte has a blank after it.
string(REGEX REPLACE "0\\\\\\.0\\\\\\.[0-9]" "0\\\\.0\\\\.[0-9]" any_source_re "${expected_untimed_re}")
morvane_value_case(log:groupsocketlisten STDOUT_RE "${any_source_re}" STDERR "${not_fitting}"
  ARGS log --map "${data}/map.csv" "${data}/knxd_groupsocketlisten.txt")
morvane_value_case(log:groupsocketlisten-json
  STDOUT_RE [[^{"time":null,"source":"0\.0\.[0-9]","destination":"1/2/5","service":"write","dpt":"9\.001","dpt_source":"map","value":21\.0,"text":"21\.00 °C","name":"Living room temperature","bytes":"0C 1A","record":3}$]]
  STDERR "${not_fitting}"
  ARGS --json log --map "${data}/map.csv" "${data}/knxd_groupsocketlisten.txt")
morvane_value_case(log:groupsocketlisten-apci
  STDIN "Write from 1.1.1 to 1/2/4: 01\nWrite from 1.1.1 to 1/2/4: 01 \nWrite from 1.1.1 to 1/2/7: 80 \n"
  STDOUT_RE [[\A-	1\.1\.1	1/2/4	write	1\.001	on	Kitchen light
-	1\.1\.1	1/2/4	write	1\.001	01 \(does not fit 1\.001: value of 1 byte after the APCI. 1\.001 takes 1 bit in the APCI\)	Kitchen light
-	1\.1\.1	1/2/7	write	5\.001	50\.2 %	Blind position
\Z]]
  STDERR "^morvane-value: 1 telegram did not fit the type of its address$"
  ARGS log --map "${data}/map.csv" -)
# The ETS exports and the *time recording carry the time in front, with
# the date and the offset.
set(time_re "2026-12-23T[0-9:]+\\.[0-9][0-9][0-9]\\+00:00\t")
string(REPLACE ";" "\n${time_re}" expected_timed_re "${expected_re}")
foreach(recording knxd_vbusmonitor1time.txt ets_group_monitor.xml)
  morvane_value_case("log:same-values:${recording}"
    STDOUT_RE "\\A${time_re}${expected_timed_re}\n\\Z"
    STDERR "${not_fitting}"
    ARGS log --map "${data}/map.csv" "${data}/${recording}")
endforeach()
# The bus monitor export: each frame followed by its acknowledge, which
# keeps all seven columns.
morvane_value_case(log:ets-bus-monitor
  STDOUT_RE "^2026-12-23T[0-9:.]+\\+00:00\t0\\.0\\.6\t1/2/5\twrite\t9\\.001\t21\\.00 °C\tLiving room temperature\n2026-12-23T[0-9:.]+\\+00:00\t-\t-\tack\t-\t-\t-$"
  STDERR "${not_fitting}"
  ARGS log --map "${data}/map.csv" "${data}/ets_bus_monitor.xml")
# JSON: where the type came from, the control fields of the frame, and the
# bytes with why where they do not fit.
morvane_value_case(log:json
  STDOUT_RE [[^{"time":"2026-12-23T12:20:16\.381\+00:00","source":"0\.0\.6","destination":"1/2/5","service":"write","dpt":"9\.001","dpt_source":"map","value":21\.0,"text":"21\.00 °C","name":"Living room temperature","bytes":"0C 1A","record":3,"message_code":"L_Data\.ind","priority":"low","hop_count":6,"repeated":false,"frame":"standard"}$]]
  STDERR "${not_fitting}"
  ARGS --json log --map "${data}/map.csv" "${data}/ets_group_monitor.xml")
morvane_value_case(log:json-read-untyped-and-not-fitting
  STDOUT_RE [[{"time":null,"source":"0\.0\.8","destination":"1/2/5","service":"read","dpt":"9\.001","dpt_source":"map","value":null,"text":null,"name":"Living room temperature","bytes":"","record":5,"priority":"low","hop_count":6,"repeated":false,"frame":"standard"}
{"time":null,"source":"0\.0\.9","destination":"1/2/4","service":"response","dpt":"1\.001","dpt_source":"map","value":true,"text":"on","name":"Kitchen light","bytes":"01","record":6,"priority":"low","hop_count":6,"repeated":false,"frame":"standard"}(.|\n)*{"time":null,"source":"0\.0\.8","destination":"1/2/11","service":"write","dpt":null,"dpt_source":null,"value":null,"text":null,"name":null,"bytes":"12 34","record":11,"priority":"low","hop_count":6,"repeated":false,"frame":"standard"}(.|\n)*{"time":null,"source":"0\.0\.5","destination":"1/2/5","service":"write","dpt":"9\.001","dpt_source":"map","value":null,"text":null,"error":"value of 1 byte. 9\.001 takes 2 bytes","name":"Living room temperature","bytes":"0C","record":14,"priority":"low","hop_count":6,"repeated":false,"frame":"standard"}\n$]]
  STDERR "${not_fitting}"
  ARGS --json log --map "${data}/map.csv" "${data}/knxd_vbusmonitor1.txt")
# Without a map: addresses ThreeLevel, values as bytes.
morvane_value_case(log:no-map STDIN "BC 00 06 0A 05 E3 00 80 0C 1A 3F\n"
  STDOUT "-	0.0.6	1/2/5	write	-	0C 1A	-" ARGS log -)

# --filter: the telegrams to some group addresses; --last: one record per
# group address, its last value and the number of its telegrams.
morvane_value_case(log:filter
  STDOUT "-	0.0.4	1/2/4	write	1.001	on	Kitchen light
-	0.0.5	1/2/4	write	1.001	off	Kitchen light
-	0.0.9	1/2/4	response	1.001	on	Kitchen light
-	0.0.4	1/2/7	write	5.001	50.2 %	Blind position
-	0.0.5	1/2/8	write	14.056	20.5 W	Heat pump power, electric
-	0.0.6	1/2/9	write	16.000	Hello	Display text"
  ARGS log --map "${data}/map.csv" --filter 1/2/4,1/2/7-9 "${data}/knxd_vbusmonitor1.txt")
morvane_value_case(log:last STDERR "${not_fitting}"
  STDOUT_RE "\\A-\t0\\.0\\.9\t1/2/4\tresponse\t1\\.001\ton\tKitchen light\t3
-\t0\\.0\\.5\t1/2/5\twrite\t9\\.001\t0C \\(does not fit 9\\.001: value of 1 byte. 9\\.001 takes 2 bytes\\)\tLiving room temperature\t4
-\t0\\.0\\.4\t1/2/7\twrite\t5\\.001\t50\\.2 %\tBlind position\t1
(.*\t1\n){5}-\t0\\.0\\.4\t1/2/13\twrite\t9\\.001\tinvalid\tOutdoor temperature\t1\n\\Z"
  ARGS log --map "${data}/map.csv" --last "${data}/knxd_vbusmonitor1.txt")
morvane_value_case(log:last-filtered-json
  STDOUT_RE [[\A{"time":"2026-12-23T12:20:16\.546\+00:00","source":"0\.0\.9","destination":"1/2/4","service":"response",.*"count":3}\n\Z]]
  ARGS --json log --map "${data}/map.csv" --last --filter 1/2/4 "${data}/ets_group_monitor.xml")
# CSV: a header row, the columns of text and the bytes, CRLF, quoted where
# a field holds a comma.
morvane_value_case(log:csv STDERR "${not_fitting}"
  STDOUT_RE "\\Atime,source,destination,service,dpt,value,name,bytes\\r\n,0\\.0\\.4,1/2/4,write,1\\.001,on,Kitchen light,01\\r\n(.*\\r\n)*,0\\.0\\.5,1/2/8,write,14\\.056,20\\.5 W,\"Heat pump power, electric\",41 A4 00 00\\r\n(.*\\r\n)*,0\\.0\\.5,1/2/5,write,9\\.001,0C \\(does not fit 9\\.001: value of 1 byte. 9\\.001 takes 2 bytes\\),Living room temperature,0C\\r\n\\Z"
  ARGS --csv log --map "${data}/map.csv" "${data}/knxd_vbusmonitor1.txt")
morvane_value_case(project:csv
  STDOUT_RE "\\Aaddress,dpt,name\\r\n1/2/4,1\\.001,Kitchen light\\r\n(.*\\r\n)*1/2/8,14\\.056,\"Heat pump power, electric\"\\r\n"
  ARGS --csv project --map "${data}/map.csv")

# Frame hex lines: cEMI and TP1, bus monitor indications, acknowledges,
# device frames, and one bad record of each kind.
morvane_value_case(log:frames STATUS 1
  STDOUT "-	0.0.4	1/2/4	write	-	01	-
-	0.0.6	1/2/5	write	-	0C 1A	-
-	1.1.200	0/5/13	write	-	00	-
-	-	-	ack	-	-	-
-	1.1.1	1.1.5	write	-	00	-
-	1.1.1	1.1.5	other	-	-	-
-	0.0.4	1/2/4	write	-	00	-"
  STDERR "^morvane-value: record 9: malformed hex: '2900BCE000040A0502008' has an odd number of digits$"
         "^morvane-value: record 10: length field says 4 bytes of APDU, the frame holds 2 bytes$"
         "^morvane-value: record 11: check byte 0x3E is wrong .0x3F expected.$"
         "^morvane-value: record 13: malformed hex: 'Z' is not a hex digit$"
         "^morvane-value: record 14: additional information of 16 bytes is cut short$"
  ARGS log "${data}/frames.hex")

# The same on live knxd traffic, piped from knxtool vbusmonitor1 into log
# (knxd runs on the host; an ARM tool under the emulator).
set(live_emulator)
foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
  list(APPEND live_emulator --emulator "${word}")
endforeach()
add_test(NAME morvane-value:log:live-knxd
  COMMAND bash "${CMAKE_CURRENT_SOURCE_DIR}/knxd_live_log.sh" ${live_emulator}
          "$<TARGET_FILE:morvane-value>" "${data}/map.csv" "${data}/telegrams.txt"
          "${data}/expected_live_log.txt")
set_tests_properties(morvane-value:log:live-knxd PROPERTIES
  SKIP_RETURN_CODE 77 RUN_SERIAL ON)

# --- maps: subtypes of the 1000s range reach project and log --------------
morvane_value_case(project:map-1000s
  STDOUT "1/2/3	20.1000	x
1/2/4	21.1010	Channels
1/2/5	22.1010	Channels, 16"
  ARGS project --map "${data}/map_1000s.csv")
morvane_value_case(project:map-1000s-json
  STDOUT_RE [[^{"address":"1/2/3","raw":2563,"dpt":"20\.1000","dpt_source":"map","name":"x"}$]]
  ARGS --json project --map "${data}/map_1000s.csv")
morvane_value_case(log:map-1000s
  STDIN "BC 11 01 0A 03 E2 00 80 01 39\nBC 11 01 0A 04 E2 00 80 05 3A\n"
  STDOUT "-	1.1.1	1/2/3	write	20.1000	data link layer bus monitor	x
-	1.1.1	1/2/4	write	21.1010	channel1, channel3	Channels"
  ARGS log --map "${data}/map_1000s.csv" -)
morvane_value_case(log:map-1000s-json
  STDIN "BC 11 01 0A 03 E2 00 80 01 39\n"
  STDOUT_RE [[^{"time":null,"source":"1\.1\.1","destination":"1/2/3","service":"write","dpt":"20\.1000",]]
  ARGS --json log --map "${data}/map_1000s.csv" -)

# --- maps read with doubts: a warning each on standard error ---------------
# An address given twice names both lines; each type the tool does not know
# is named once, with its first address, and its values show as bytes.
set(doubts_warnings
  "^morvane-value: warning: [^ ]*/map_doubts.csv line 5: 1/2/3 is given on line 2 too .the later counts.$"
  "^morvane-value: warning: [^ ]*/map_doubts.csv: datapoint type 99.001 of 1/2/4 and 1 more address is unknown to morvane-value: values shown as bytes$"
  "^morvane-value: warning: [^ ]*/map_doubts.csv: datapoint type 77.001 of 1/2/6 is unknown to morvane-value: values shown as bytes$")
morvane_value_case(project:map-doubts
  STDOUT "1/2/3	9.001	Hall temperature again
1/2/4	99.001	Unknown one
1/2/5	99.001	Unknown two
1/2/6	77.001	Unknown three
1/2/7	1.001	Light"
  STDERR ${doubts_warnings}
  ARGS project --map "${data}/map_doubts.csv")
morvane_value_case(log:map-doubts
  STDIN "BC 11 01 0A 04 E2 00 80 01 3E\n"
  STDOUT "-	1.1.1	1/2/4	write	-	01	Unknown one"
  STDERR ${doubts_warnings}
  ARGS log --map "${data}/map_doubts.csv" -)

# Files the tool may not read: the reason named (skipped where root reads
# them all the same).
add_test(NAME morvane-value:unreadable-files
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_CURRENT_SOURCE_DIR}/unreadable_files.py"
          ${CMAKE_CROSSCOMPILING_EMULATOR} "$<TARGET_FILE:morvane-value>")
set_tests_properties(morvane-value:unreadable-files PROPERTIES SKIP_RETURN_CODE 77)

# --- project: every fixture, text and JSON ---------------------------------
if(NOT IS_DIRECTORY "${fixtures}")
  message(WARNING "${fixtures} not found: the project fixture cases are skipped")
  return()
endif()
file(GLOB expected_listings "${data}/projects/*.txt")
foreach(listing IN LISTS expected_listings)
  get_filename_component(name "${listing}" NAME_WE)
  morvane_value_case("project:${name}" STDOUT_FILE "${listing}"
    ARGS project --password-file "${data}/password.txt" "${fixtures}/${name}.knxproj")
endforeach()
morvane_value_case(project:json STDOUT_FILE "${data}/projects/xknx_test_project.json"
  ENV MORVANE_PROJECT_PASSWORD=test
  ARGS --json project "${fixtures}/xknx_test_project.knxproj")
# log with the names and types of a protected ETS 6 project.
morvane_value_case(log:project STDIN "BC 11 01 00 1F E3 00 80 0C 1A 39\n"
  STDOUT "-	1.1.1	0/0/31	write	9.001	21.00 °C	GA 24" ENV MORVANE_PROJECT_PASSWORD=test
  ARGS log --project "${fixtures}/smart_linking.knxproj" -)
morvane_value_case(project:empty
  STDERR "^morvane-value: note: [^ ]*/knx-core-empty-project-no-group-addresses.knxproj has no group addresses$"
  ARGS project "${fixtures}/knx-core-empty-project-no-group-addresses.knxproj")
# What the listing does not need is not checked.
foreach(name grouprange-id grouprange-name grouprange-rangeend grouprange-rangestart
             groupaddress-name groupaddress-id project-id projectinformation-name)
  # Those that list no address say so.
  set(note)
  if(name MATCHES "^project")
    set(note STDERR "^morvane-value: note: [^ ]*/knx-core-corrupted-project-no-${name}.knxproj has no group addresses$")
  endif()
  morvane_value_case("project:corrupted-but-listable:${name}" STDOUT_RE "^(1\t-\t(Group Address)?)?$"
    ${note} ARGS project "${fixtures}/knx-core-corrupted-project-no-${name}.knxproj")
endforeach()

# --- project and log: refusals, one line on standard error -----------------
# STATUS | message | arguments...
set(refusals
  "1|incomplete.knxproj: not a zip archive, or cut short|project|${fixtures}/knx-core-corrupted-project-incomplete.knxproj"
  "1|P-0700/0.xml line 21: GroupAddress has no Address$|project|${fixtures}/knx-core-corrupted-project-no-groupaddress-address.knxproj"
  "1|P-0700/project.xml line 4: ProjectInformation has no GroupAddressStyle$|project|${fixtures}/knx-core-corrupted-project-no-projectinformation-groupaddressstyle.knxproj"
  "1|xknx_test_project.knxproj is protected: give its password with --password-file FILE or MORVANE_PROJECT_PASSWORD$|project|${fixtures}/xknx_test_project.knxproj"
  "1|test_project-ets4.knxproj: wrong password$|project|--password-file|${data}/wrong_password.txt|${fixtures}/test_project-ets4.knxproj"
  "1|xknx_test_project.knxproj: wrong password$|project|--password-file|${data}/wrong_password.txt|${fixtures}/xknx_test_project.knxproj"
  "1|smart_linking.knxproj: wrong password$|project|--password-file|${data}/wrong_password.txt|${fixtures}/smart_linking.knxproj"
  "1|testprojekt-ets6.knxproj: wrong password$|log|--project|${fixtures}/testprojekt-ets6.knxproj|--password-file|${data}/wrong_password.txt|${data}/frames.hex"
  "1|cannot read the password file [^ ]*/none.txt: No such file or directory$|project|--password-file|${data}/none.txt|${fixtures}/smart_linking.knxproj"
  "1|cannot open the recording [^ ]*/none.txt: No such file or directory$|log|${data}/none.txt"
  "1|cannot open the map [^ ]*/none.csv: No such file or directory$|log|--map|${data}/none.csv|${data}/frames.hex"
  "1|zip_bomb.knxproj: P-0001/0.xml would be 300 MiB uncompressed, more than the 256 MiB accepted$|project|${bad}/zip_bomb.knxproj"
  "1|lying_bomb.knxproj: P-0001/0.xml holds more than the 256 MiB accepted uncompressed$|project|${bad}/lying_bomb.knxproj"
  "1|entity_bomb.knxproj: P-0001/0.xml line 2: document type declarations are not accepted$|project|${bad}/entity_bomb.knxproj"
  "1|entity_bomb.xml: line 2: document type declarations are not accepted$|log|${bad}/entity_bomb.xml"
  "1|no_project.knxproj: no project in the archive|project|${bad}/no_project.knxproj"
  "1|no_installation.knxproj: the project has no 0.xml$|project|${bad}/no_installation.knxproj"
  "1|bad_style.knxproj: P-0001/project.xml: unknown GroupAddressStyle 'Octal'$|project|${bad}/bad_style.knxproj"
  "1|bad_address.knxproj: P-0001/0.xml line 2: GroupAddress has Address '70000', not a number 0 to 65535$|project|${bad}/bad_address.knxproj"
  "1|truncated.knxproj: not a zip archive, or cut short|project|${bad}/truncated.knxproj"
  "1|garbage.knxproj: not a zip archive, or cut short|project|${bad}/garbage.knxproj"
  # The limits of projects/limits.h, each named by its message.
  "1|too_many_links.knxproj: P-0001/0.xml line 1: a communication object with more than 65536 links, the most accepted$|project|${bad}/too_many_links.knxproj"
  "1|too_many_project_links.knxproj: P-0001/0.xml line 1: more than 4194304 links to group addresses, the most a project may have$|project|${bad}/too_many_project_links.knxproj"
  "1|too_many_addresses.knxproj: P-0001/0.xml line 1: GroupAddress: more than 65536 group addresses, the most a project may have$|project|${bad}/too_many_addresses.knxproj"
  "1|long_tag.knxproj: P-0001/0.xml line 2: a tag, comment or CDATA section of more than 16 MiB, the most a project file's markup may take$|project|${bad}/long_tag.knxproj"
  "1|long_comment.knxproj: P-0001/0.xml line 3: a tag, comment or CDATA section of more than 16 MiB|project|${bad}/long_comment.knxproj"
  "1|^morvane-value: the password in [^ ]*password_1025.txt is longer than 1 KiB, the most accepted$|project|--password-file|${bad}/password_1025.txt|${bad}/zipcrypto.knxproj"
  # Damaged archives: what is wrong, not a missing file or libzip's words.
  "1|huge_claim.knxproj: not a zip archive, or cut short .its directory points to data that is not there.$|project|${bad}/huge_claim.knxproj"
  "1|same_names.knxproj: not a usable zip archive: two of its members have the same name$|project|${bad}/same_names.knxproj"
  "1|^morvane-value: cannot read [^ ]*none.knxproj: [^:]+$|project|${bad}/none.knxproj"
  # A folder where a file is wanted.
  "1|^morvane-value: cannot read [^ ]*/data: Is a directory$|project|${data}"
  "1|^morvane-value: cannot read [^ ]*/data: Is a directory$|project|--map|${data}"
  "1|^morvane-value: cannot read the password file [^ ]*/data: Is a directory$|project|--password-file|${data}|${bad}/zipcrypto.knxproj"
  # Stored members of traditional encryption and a wrong password that
  # passes its check byte: garbage that only the CRC shows as such.
  "1|zipcrypto.knxproj: wrong password$|project|--password-file|${bad}/zipcrypto_wrong.txt|${bad}/zipcrypto.knxproj"
  # What is no file of its kind says what it is.
  "1|^morvane-value: /dev/null: not an ETS project export .not a regular file.$|project|/dev/null"
  "1|^morvane-value: [^ ]*/smart_linking.knxproj: this is an ETS project: use --project$|log|--map|${fixtures}/smart_linking.knxproj|-"
  "1|^morvane-value: [^ ]*/smart_linking.knxproj: this is an ETS project: use --project$|project|--map|${fixtures}/smart_linking.knxproj"
  "2|give --project or --map, not both|log|--map|a.csv|--project|b.knxproj|-"
  "2|log needs one RECORDING|log"
  "2|project needs one FILE.knxproj|project"
  "2|--project does not apply to project|project|--project|${fixtures}/smart_linking.knxproj"
  "2|--map needs a file name|log|--map"
  "2|give --json or --csv, not both|--json|--csv|log|-"
  "2|--filter '1/9/\\*': the middle group of the three-level style runs from 0 to 7|log|--filter|1/9/*|-"
  "2|--filter '1/2/3': addresses of the two-level style have 2 parts|log|--project|${fixtures}/ets6_two_level.knxproj|--filter|1/2/3|-"
  "2|--last does not apply to decode|decode|9.001|0C1A|--last"
)
set(index 0)
foreach(row IN LISTS refusals)
  math(EXPR index "${index} + 1")
  string(REPLACE "|" ";" fields "${row}")
  list(POP_FRONT fields status message)
  list(GET fields -1 last)
  get_filename_component(last "${last}" NAME)
  list(GET fields 0 command)
  morvane_value_case("refused:${index}:${command}:${last}" STATUS "${status}"
    STDERR "${message}" ARGS ${fields})
  set_tests_properties("morvane-value:refused:${index}:${command}:${last}" PROPERTIES
    FIXTURES_REQUIRED morvane_value_bad_inputs)
endforeach()
# The hostile projects that are read: the object linked 8192 times with
# a RefId of 64 KiB (512 MiB when each link copied it), 20 MiB of markup
# of every kind holding what ends another kind (none held past its end,
# else the markup cap refuses it), two group addresses at one address.
morvane_value_case(project:links-bomb MEMORY_LIMIT 128 STDOUT "0/0/1	1.001	n"
  ARGS project "${bad}/links_bomb.knxproj")
morvane_value_case(project:markup STDOUT "1/2/3	-	<1>\n1/2/4	-	n\n1/2/5	-	n"
  ARGS project "${bad}/markup.knxproj")
morvane_value_case(project:shared-address STDOUT "1/2/3	1.001	Hall\n1/2/4	-	n"
  STDERR "^morvane-value: warning: [^ ]*shared_address.knxproj: P-0001/0.xml: group addresses 'Kitchen' .P-0001-0_GA-1. and 'Hall' .P-0001-0_GA-3. are both 1/2/3 .the later counts.$"
  ARGS project "${bad}/shared_address.knxproj")
# Types the tool does not know: one warning each, naming the first address.
morvane_value_case(project:unknown-types STDOUT "1/2/3	99.001	a\n1/2/4	9.001	b\n1/2/5	99.001	c\n1/2/6	9.099	d"
  STDERR "^morvane-value: warning: [^ ]*/unknown_types.knxproj: datapoint type 99.001 of 1/2/3 and 1 more address is unknown to morvane-value: values shown as bytes$"
         "^morvane-value: warning: [^ ]*/unknown_types.knxproj: datapoint type 9.099 of 1/2/6 is unknown to morvane-value: values shown as bytes$"
  ARGS project "${bad}/unknown_types.knxproj")
set_tests_properties(morvane-value:project:unknown-types PROPERTIES
  FIXTURES_REQUIRED morvane_value_bad_inputs)
morvane_value_case(project:zipcrypto-stored STDOUT "1/2/3	1.001	Light"
  ARGS project --password-file "${bad}/zipcrypto_password.txt" "${bad}/zipcrypto.knxproj")
# A password of 64 MiB is refused having read no more of it than 1 KiB.
morvane_value_case(project:long-password MEMORY_LIMIT 128 STATUS 1
  STDERR "^morvane-value: the password in [^ ]*long_password.txt is longer than 1 KiB, the most accepted$"
  ARGS project --password-file "${bad}/long_password.txt" "${bad}/zipcrypto.knxproj")
set_tests_properties(morvane-value:project:links-bomb morvane-value:project:markup
  morvane-value:project:shared-address morvane-value:project:zipcrypto-stored
  morvane-value:project:long-password PROPERTIES
  FIXTURES_REQUIRED morvane_value_bad_inputs)

# Garbage as a recording: one message naming the formats read, nothing
# printed, no crash; after a first good line, every bad line reported.
morvane_value_case(log:garbage STATUS 1
  STDERR_EACH "^morvane-value: [^ ]*/garbage.rec: line [0-9]+ is of no recording format morvane-value reads: ETS group or bus monitor exports .CommunicationLog XML., knxd bus monitor text .knxtool busmonitor1, vbusmonitor1., knxtool groupsocketlisten and lines of cEMI or TP1 frame hex$"
  ARGS log "${bad}/garbage.rec")
morvane_value_case(log:garbage-after-frame STATUS 1
  STDOUT "-	-	-	ack	-	-	-"
  STDERR_EACH "^morvane-value: record [0-9]+: [^\\x00-\\x1f\\x7f]+$"
  ARGS log "${bad}/garbage_after_frame.rec")

# A last line too long whose length is a multiple of the reader's limit,
# from a file and from a pipe: one bad record, not none.
morvane_value_case(log:nul-192k STATUS 1
  STDERR "^morvane-value: record 1: line longer than 64 KiB$"
  ARGS log "${bad}/nul_192k.rec")
morvane_value_case(log:nul-192k-pipe STATUS 1
  STDIN_FILE "${bad}/nul_192k.rec"
  STDERR "^morvane-value: record 1: line longer than 64 KiB$"
  ARGS log -)
# A directory as the recording: the reason, no internal error.
morvane_value_case(log:directory STATUS 1
  STDERR "^morvane-value: [^ ]*: cannot read: Is a directory$"
  ARGS log "${CMAKE_CURRENT_SOURCE_DIR}")

# An attribute of 15 MiB is read in time and memory in proportion to it;
# 20 MiB without an element starting or ending is refused, naming the most.
morvane_value_case(log:long-attribute MEMORY_LIMIT 128
  STDOUT "2026-12-23T12:20:16.272+00:00	0.0.4	1/2/4	write	-	01	-\n2026-12-23T12:20:16.272+00:00	0.0.4	1/2/4	write	-	00	-"
  ARGS log "${bad}/long_attribute.xml")
# Refusals of what cannot be read, each said once, the names escaped: a
# folder (its name resets a terminal) as the recording, the map or
# standard input, and a recording in UTF-16.
set(bad_folder_re "[^ ]*dir\\\\x1Bc\\\\x07")
string(ASCII 27 escape)
string(ASCII 7 bell)
set(bad_folder "${bad}/dir${escape}c${bell}")
foreach(row
    "too-long-attribute|^morvane-value: [^ ]*too_long_attribute.xml: line 3: more than 16 MiB of XML without an element starting or ending, the most an ETS recording may hold$|log|${bad}/too_long_attribute.xml"
    "utf16|^morvane-value: [^ ]*utf16.xml: the recording is UTF-16 text. save it as UTF-8$|log|${bad}/utf16.xml"
    "folder|^morvane-value: ${bad_folder_re}: cannot read: Is a directory$|log|${bad_folder}"
    "map-folder|^morvane-value: cannot read ${bad_folder_re}: Is a directory$|log|--map|${bad_folder}|-"
    "project-map-folder|^morvane-value: cannot read ${bad_folder_re}: Is a directory$|project|--map|${bad_folder}")
  string(REPLACE "|" ";" fields "${row}")
  list(POP_FRONT fields name message)
  morvane_value_case("log:${name}" STATUS 1 STDERR "${message}" ARGS ${fields})
  list(APPEND bad_input_cases "morvane-value:log:${name}")
endforeach()
foreach(command "log|-" "decode|9.001|-" "encode|9.001|-")
  string(REPLACE "|" ";" arguments "${command}")
  list(GET arguments 0 name)
  morvane_value_case("${name}:stdin-folder" STATUS 1 STDIN_FILE "${bad_folder}"
    STDERR "^morvane-value: standard input(: cannot read: Is| is) a directory$"
    ARGS ${arguments})
  list(APPEND bad_input_cases "morvane-value:${name}:stdin-folder")
endforeach()
set_tests_properties(morvane-value:log:long-attribute ${bad_input_cases}
  PROPERTIES FIXTURES_REQUIRED morvane_value_bad_inputs)

add_test(NAME morvane-value:make-bad-inputs
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_CURRENT_SOURCE_DIR}/make_bad_inputs.py"
          "${bad}" "${fixtures}/xknx_test_project_no_password.knxproj")
set_tests_properties(morvane-value:make-bad-inputs PROPERTIES
  FIXTURES_SETUP morvane_value_bad_inputs)
set_tests_properties(morvane-value:log:garbage morvane-value:log:garbage-after-frame
  morvane-value:log:nul-192k morvane-value:log:nul-192k-pipe PROPERTIES
  FIXTURES_REQUIRED morvane_value_bad_inputs)

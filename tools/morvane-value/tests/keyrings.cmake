# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# Cases of the command keyring and of --keyring, included by
# CMakeLists.txt: the ETS 5 and 6 keyrings of the shared fixtures listed,
# with and without their keys, text and JSON; each refused with a wrong
# password, and so are copies changed after signing; hostile and malformed
# files refused with their cause; the options where they apply only. In a
# build without expat or libcrypto the cases skip (run_case.py).

set(keyrings "${PROJECT_SOURCE_DIR}/../shared/fixtures/keyrings")
set(bad_keyrings "${CMAKE_CURRENT_BINARY_DIR}/bad_keyrings")
set(password "${CMAKE_CURRENT_SOURCE_DIR}/data/password.txt")
set(wrong "${CMAKE_CURRENT_SOURCE_DIR}/data/wrong_password.txt")

# --- options: where they apply, and a password never on the command line --
# STATUS | message | arguments...
set(keyring_option_cases
  "2|keyring needs one FILE.knxkeys|keyring"
  "2|keyring needs one FILE.knxkeys|keyring|a.knxkeys|b.knxkeys"
  "2|--show-keys applies to keyring only|log|--show-keys|-"
  "2|--show-keys applies to keyring only|--show-keys|project|p.knxproj"
  "2|--keyring does not apply to keyring|keyring|--keyring|a.knxkeys|b.knxkeys"
  "2|--keyring does not apply to decode|decode|9.001|0C1A|--keyring=a.knxkeys"
  "2|--keyring-password-file does not apply to project|project|--keyring-password-file|p.txt|p.knxproj"
  "2|--keyring-password-file does not apply to write|write|URL|1/2/3|1.001|on|--keyring-password-file=p.txt"
  "2|--keyring-password-file needs --keyring FILE|log|--keyring-password-file|p.txt|-"
  "2|--keyring needs a file name|log|--keyring=|-"
  "2|--keyring-password-file is given twice|keyring|--keyring-password-file|a|--keyring-password-file=b|k.knxkeys"
  "2|--show-keys takes no value|keyring|--show-keys=yes|k.knxkeys"
  "2|unknown option '--keyring-password'|keyring|--keyring-password|test|k.knxkeys"
  "2|unknown option '--password'|keyring|--password=test|k.knxkeys"
)
morvane_value_refusals(keyring-option ${keyring_option_cases})

if(NOT IS_DIRECTORY "${keyrings}")
  message(WARNING "${keyrings} not found: the keyring fixture cases are skipped")
  return()
endif()

# --- keyring: what each fixture holds --------------------------------------
morvane_value_case(keyring:SecureTest
  STDOUT "keyring	SecureTest	2023-01-30T19:17:06	ETS 5.7.7 (Build 1428)
group	0/4/0	key	4.0.1 4.0.9 5.0.1
group	0/4/3	key	4.0.9
group	0/4/4	key	4.0.9
group	0/4/5	key	-
device	4.0.0	155806720116	-
device	4.0.9	155806854915	-
device	5.0.0	146212262858	-"
  ARGS keyring --keyring-password-file "${password}" "${keyrings}/SecureTest.knxkeys")
morvane_value_case(keyring:SecureTest-keys
  STDOUT "keyring	SecureTest	2023-01-30T19:17:06	ETS 5.7.7 (Build 1428)
group	0/4/0	DFDF23A59FBB40404091D1C162087E8B	4.0.1 4.0.9 5.0.1
group	0/4/3	182C0B0764D29D7A9D58618C4760A80F	4.0.9
group	0/4/4	528C737E67CEC46FFB3EF057978EBFFF	4.0.9
group	0/4/5	57D4A72E9C69AE061F420022B1E69CAC	-
device	4.0.0	155806720116	-
device	4.0.9	155806854915	-
device	5.0.0	146212262858	-"
  ENV MORVANE_KEYRING_PASSWORD=test
  ARGS keyring "${keyrings}/SecureTest.knxkeys" --show-keys)
morvane_value_case(keyring:json
  STDOUT [[{"kind":"keyring","project":"KeyringTest","created":"2019-06-11T06:45:22","created_by":"ETS 5.7.2 (Build 743)"}
{"kind":"group","address":"1/1/1","raw":2305,"has_key":true,"senders":["1.1.1","1.1.12"]}
{"kind":"device","address":"1.1.0","raw":4352,"sequence_number":108,"serial_number":null}
{"kind":"device","address":"1.1.10","raw":4362,"sequence_number":null,"serial_number":null}
{"kind":"device","address":"1.1.11","raw":4363,"sequence_number":null,"serial_number":null}]]
  ENV MORVANE_KEYRING_PASSWORD=pwd
  ARGS --json keyring "${keyrings}/keyring.knxkeys")
morvane_value_case(keyring:json-keys
  STDOUT_RE [[^{"kind":"group","address":"1/1/1","raw":2305,"has_key":true,"key":"512AC68AF6B1E7ECA66D1B45944D74E9","senders":\["1\.1\.1","1\.1\.252","1\.1\.253","1\.1\.254","1\.1\.255"\]}
{"kind":"group","address":"1/1/2","raw":2306,"has_key":true,"key":"DCB605A08E721A3E67F466BEE35BAF5B",]]
  ENV MORVANE_KEYRING_PASSWORD=passwordprogetto
  ARGS keyring --json --show-keys "${keyrings}/knxultimate-secure-test.knxkeys")

# FILE | password | a line the listing holds (regex)
set(keyring_listings
  "keyring|pwd|^group\t1/1/1\tkey\t1\\.1\\.1 1\\.1\\.12$"
  "testcase|password|^keyring\tWhy do you care\\?\t2022-03-27T18:47:05\tETS 5\\.7\\.5 \\(Build 1373\\)\ndevice\t1\\.0\\.0\t133294561196\t-\n$"
  "special_chars_secure_tunnel|test|^keyring\tProject name with special chars äüöÄÜÖßáâéèê\\?\\(\\)\\|\\{\\}\t"
  "DataSecure_only_one_interface|test|\ngroup\t0/0/1\tkey\t1\\.0\\.1 1\\.0\\.2\ngroup\t0/0/3\tkey\t1\\.0\\.1 1\\.0\\.2\ngroup\t31/7/255\tkey\t-\n$"
  "DataSecure_usb|test|\ngroup\t31/7/255\tkey\t1\\.0\\.4\n$"
  "knxultimate-secure-test|passwordprogetto|\ndevice\t1\\.1\\.0\t242724394462\t00A207164012\ndevice\t1\\.1\\.1\t240662586791\t000A28A90D19\n$"
  "knxultimate-secure-test-enertex|passwordprogetto|\ngroup\t1/1/2\tkey\t1\\.1\\.1 1\\.1\\.248 1\\.1\\.249 1\\.1\\.250 1\\.1\\.251 1\\.1\\.252 1\\.1\\.253 1\\.1\\.254 1\\.1\\.255\n"
)
foreach(row IN LISTS keyring_listings)
  string(FIND "${row}" "|" bar)
  string(SUBSTRING "${row}" 0 ${bar} name)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${row}" ${bar} -1 rest)
  string(FIND "${rest}" "|" bar)
  string(SUBSTRING "${rest}" 0 ${bar} secret)
  math(EXPR bar "${bar} + 1")
  string(SUBSTRING "${rest}" ${bar} -1 expected)
  morvane_value_case("keyring:${name}" STDOUT_RE "${expected}"
    ENV "MORVANE_KEYRING_PASSWORD=${secret}"
    ARGS keyring "${keyrings}/${name}.knxkeys")
  # A wrong password: one message, nothing listed, the password nowhere.
  morvane_value_case("keyring:wrong-password:${name}" STATUS 1
    STDERR "^morvane-value: [^ ]*/${name}\\.knxkeys: wrong password, or the keyring was changed$"
    ENV "MORVANE_KEYRING_PASSWORD=${secret}"
    ARGS keyring --keyring-password-file "${wrong}" "${keyrings}/${name}.knxkeys")
endforeach()
morvane_value_case(keyring:wrong-password:SecureTest STATUS 1
  STDERR "^morvane-value: [^ ]*/SecureTest\\.knxkeys: wrong password, or the keyring was changed$"
  ENV MORVANE_KEYRING_PASSWORD=Test
  ARGS keyring "${keyrings}/SecureTest.knxkeys")

# --- --keyring of log, monitor and read: read and its password checked ----
morvane_value_case(log:keyring STDIN "BC 00 06 0A 05 E3 00 80 0C 1A 3F\n"
  STDOUT "-	0.0.6	1/2/5	write	9.001	21.00 °C	Living room temperature"
  ARGS log --map "${CMAKE_CURRENT_SOURCE_DIR}/data/map.csv"
       --keyring "${keyrings}/SecureTest.knxkeys" --keyring-password-file "${password}" -)
morvane_value_case(log:keyring-environment STDIN "BC 00 06 0A 05 E3 00 80 0C 1A 3F\n"
  STDOUT "-	0.0.6	1/2/5	write	-	0C 1A	-" ENV MORVANE_KEYRING_PASSWORD=pwd
  ARGS log --keyring "${keyrings}/keyring.knxkeys" -)

# --- log --keyring: secure telegrams opened, in every recording format ----
# The fixture frames and their variants (make_secure_recordings.py) as
# cEMI hex, TP1 hex and an ETS group monitor export: each decrypted frame
# decoded by the type of its address, the second with its sequence number
# raised failing the MAC, the third after the second a replay; the bad
# secure APDUs each a bad record with its cause, and none dropped.
set(secure_recordings "${CMAKE_CURRENT_BINARY_DIR}/secure_recordings")
set(secure_map "${CMAKE_CURRENT_SOURCE_DIR}/data/secure_map.csv")
add_test(NAME morvane-value:make-secure-recordings
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_CURRENT_SOURCE_DIR}/make_secure_recordings.py"
          "${secure_recordings}")
set_tests_properties(morvane-value:make-secure-recordings PROPERTIES
  FIXTURES_SETUP morvane_value_secure_recordings)
# Columns after the time, one record each.
set(secure_records
  "4.0.9	0/4/0	response (secure)	232.600	red=116 green=41 blue=41	Secure colour"
  "5.0.1	0/4/0	write (secure)	232.600	red=255 green=0 blue=5	Secure colour"
  "5.0.1	0/4/0	other (secure, MAC check failed)	232.600	F1 10 00 25 4A E1 CB 68 CD 98 E5 77 B5 19 BE 47 BB	Secure colour"
  "5.0.1	0/4/0	read (secure, replay)	232.600	-	Secure colour"
  "5.0.1	0/4/1	other (secure, no key)	232.600	F1 10 00 25 4A E1 CB 67 CD 98 E5 77 B5 19 BE 47 BB	Colour without key"
  "5.0.1	0/4/0	write (secure, authenticated only, not verified)	232.600	red=255 green=0 blue=5	Secure colour"
  "5.0.1	0/4/3	write	1.001	on	Plain switch"
)
set(secure_bad_records
  "^morvane-value: record 8: secure APDU shorter than its header and MAC$"
  "^morvane-value: record 9: secure APDU of an unknown security algorithm$"
  "^morvane-value: record 10: secure APDU of an unknown service \\(not S-A_Data\\)$")
foreach(format IN ITEMS cemi tp1 ets)
  set(expected)
  set(index 0)
  foreach(record IN LISTS secure_records)
    if(format STREQUAL "ets")
      set(time "2026-12-24T10:00:0${index}.000+00:00")
    else()
      set(time "-")
    endif()
    list(APPEND expected "${time}	${record}")
    math(EXPR index "${index} + 1")
  endforeach()
  string(REPLACE ";" "\n" expected "${expected}")
  if(format STREQUAL "ets")
    set(file "${secure_recordings}/secure_ets.xml")
  else()
    set(file "${secure_recordings}/secure_${format}.hex")
  endif()
  morvane_value_case("log:secure:${format}" STATUS 1 STDOUT "${expected}"
    STDERR ${secure_bad_records}
    ENV MORVANE_KEYRING_PASSWORD=test
    ARGS log --keyring "${keyrings}/SecureTest.knxkeys" --map "${secure_map}" "${file}")
  set_tests_properties("morvane-value:log:secure:${format}" PROPERTIES
    FIXTURES_REQUIRED morvane_value_secure_recordings)
endforeach()
# JSON: the mark and the sequence number as members; the plain APDU's data
# as the bytes of a decrypted frame, the secure APDU's where it stays shut.
set(secure_json_lines
  [["service":"response","dpt":"232\.600","dpt_source":"map","value":{"red":116,"green":41,"blue":41},"text":"red=116 green=41 blue=41","name":"Secure colour","bytes":"74 29 29","record":1,.*"frame":"extended","secure":"decrypted","sequence":155806854986}]]
  [["service":"write",.*"value":{"red":255,"green":0,"blue":5},.*"bytes":"FF 00 05","record":2,.*"secure":"decrypted","sequence":160170101607}]]
  [["service":"other",.*"value":null,"text":null,"name":"Secure colour","bytes":"F1 10 00 25 4A E1 CB 68 CD 98 E5 77 B5 19 BE 47 BB","record":3,.*"secure":"MAC check failed","sequence":160170101608}]]
  [["service":"read",.*"record":4,.*"frame":"standard","secure":"replay","sequence":160170101607}]]
  [["destination":"0/4/1","service":"other",.*"value":null,.*"record":5,.*"secure":"no key","sequence":160170101607}]]
  [["service":"write",.*"value":{"red":255,"green":0,"blue":5},.*"record":6,.*"secure":"authenticated only, not verified","sequence":160170101609}]]
  [["destination":"0/4/3","service":"write","dpt":"1\.001",.*"record":7,[^}]*"frame":"standard"}]])
string(REPLACE ";" "\n.*" secure_json "${secure_json_lines}")
morvane_value_case(log:secure:json STATUS 1 STDOUT_RE "${secure_json}"
  STDERR ${secure_bad_records}
  ENV MORVANE_KEYRING_PASSWORD=test
  ARGS --json log --keyring "${keyrings}/SecureTest.knxkeys" --map "${secure_map}"
       "${secure_recordings}/secure_cemi.hex")
# CSV: the marks in the service column, as text has them.
morvane_value_case(log:secure:csv STATUS 1
  STDOUT_RE [[^time,source,destination,service,dpt,value,name,bytes\r
,4\.0\.9,0/4/0,response \(secure\),232\.600,red=116 green=41 blue=41,Secure colour,74 29 29\r
,5\.0\.1,0/4/0,write \(secure\),232\.600,red=255 green=0 blue=5,Secure colour,FF 00 05\r
,5\.0\.1,0/4/0,"other \(secure, MAC check failed\)",232\.600,F1 10 00 25 4A E1 CB 68 CD 98 E5 77 B5 19 BE 47 BB,Secure colour,F1 10 00 25 4A E1 CB 68 CD 98 E5 77 B5 19 BE 47 BB\r
,5\.0\.1,0/4/0,"read \(secure, replay\)",232\.600,,Secure colour,\r
,5\.0\.1,0/4/1,"other \(secure, no key\)",]]
  STDERR ${secure_bad_records}
  ENV MORVANE_KEYRING_PASSWORD=test
  ARGS --csv log --keyring "${keyrings}/SecureTest.knxkeys" --map "${secure_map}"
       "${secure_recordings}/secure_tp1.hex")
# Without --keyring a secure telegram is one of service other, unmarked;
# with --last the marks stay with the last value of each address.
morvane_value_case(log:secure:no-keyring STDIN "29003ce0500104001103f11000254ae1cb67cd98e577b519be47bb\n"
  STDOUT "-	5.0.1	0/4/0	other	232.600	F1 10 00 25 4A E1 CB 67 CD 98 E5 77 B5 19 BE 47 BB	Secure colour"
  ARGS log --map "${secure_map}" -)
morvane_value_case(log:secure:last STATUS 1
  STDOUT "-	5.0.1	0/4/0	write (secure, authenticated only, not verified)	232.600	red=255 green=0 blue=5	Secure colour	5
-	5.0.1	0/4/1	other (secure, no key)	232.600	F1 10 00 25 4A E1 CB 67 CD 98 E5 77 B5 19 BE 47 BB	Colour without key	1
-	5.0.1	0/4/3	write	1.001	on	Plain switch	1"
  STDERR ${secure_bad_records}
  ENV MORVANE_KEYRING_PASSWORD=test
  ARGS log --last --keyring "${keyrings}/SecureTest.knxkeys" --map "${secure_map}"
       "${secure_recordings}/secure_cemi.hex")
foreach(name IN ITEMS json csv last)
  set_tests_properties("morvane-value:log:secure:${name}" PROPERTIES
    FIXTURES_REQUIRED morvane_value_secure_recordings)
endforeach()

# --- refusals: STATUS | one line of standard error | arguments... ---------
set(keyring_refusals
  "1|SecureTest.knxkeys: wrong password, or the keyring was changed$|log|--keyring|${keyrings}/SecureTest.knxkeys|--keyring-password-file|${wrong}|-"
  "1|SecureTest.knxkeys: wrong password, or the keyring was changed$|monitor|URL|--keyring|${keyrings}/SecureTest.knxkeys|--keyring-password-file|${wrong}"
  "1|SecureTest.knxkeys: wrong password, or the keyring was changed$|read|URL|1/2/3|1.001|--keyring|${keyrings}/SecureTest.knxkeys|--keyring-password-file|${wrong}"
  "1|SecureTest.knxkeys: give the keyring's password with --keyring-password-file FILE or MORVANE_KEYRING_PASSWORD$|keyring|${keyrings}/SecureTest.knxkeys"
  "1|cannot read the keyring password file [^ ]*/none.txt: No such file or directory$|keyring|--keyring-password-file|${CMAKE_CURRENT_SOURCE_DIR}/data/none.txt|${keyrings}/SecureTest.knxkeys"
  "1|cannot open the keyring [^ ]*/none.knxkeys: No such file or directory$|keyring|--keyring-password-file|${password}|${keyrings}/none.knxkeys"
  "1|cannot open the keyring [^ ]*/none.knxkeys: No such file or directory$|log|--keyring|${keyrings}/none.knxkeys|-"
  # Copies changed after signing, like a wrong password.
  "1|changed_senders.knxkeys: wrong password, or the keyring was changed$|keyring|--keyring-password-file|${password}|${bad_keyrings}/changed_senders.knxkeys"
  "1|changed_sequence.knxkeys: wrong password, or the keyring was changed$|keyring|--keyring-password-file|${password}|${bad_keyrings}/changed_sequence.knxkeys"
  "1|changed_key.knxkeys: wrong password, or the keyring was changed$|keyring|--keyring-password-file|${password}|${bad_keyrings}/changed_key.knxkeys"
  "1|removed_group.knxkeys: wrong password, or the keyring was changed$|keyring|--keyring-password-file|${password}|${bad_keyrings}/removed_group.knxkeys"
  "1|forged_signature.knxkeys: wrong password, or the keyring was changed$|keyring|--keyring-password-file|${password}|${bad_keyrings}/forged_signature.knxkeys"
  "1|changed_key.knxkeys: wrong password, or the keyring was changed$|log|--keyring|${bad_keyrings}/changed_key.knxkeys|--keyring-password-file|${password}|-"
  # Malformed and hostile files, each with its cause.
  "1|cut.knxkeys: line 1[0-9]: malformed XML: |keyring|--keyring-password-file|${password}|${bad_keyrings}/cut.knxkeys"
  "1|cut_key.knxkeys: line 2[0-9]: the Key of Group 0/4/0 is cut-short Base64 .21 characters.$|keyring|--keyring-password-file|${password}|${bad_keyrings}/cut_key.knxkeys"
  "1|short_key.knxkeys: line 2[0-9]: the Key of Group 0/4/0 has 15 bytes, not 16$|keyring|--keyring-password-file|${password}|${bad_keyrings}/short_key.knxkeys"
  "1|long_value.knxkeys: line 5: the attribute Senders of Group has 299 bytes, more than the 255 a keyring's signature covers$|keyring|--keyring-password-file|${password}|${bad_keyrings}/long_value.knxkeys"
  "1|dtd.knxkeys: line 2: document type declarations are not accepted$|keyring|--keyring-password-file|${password}|${bad_keyrings}/dtd.knxkeys"
  "1|other_root.knxkeys: line 2: not a keyring .the root element is 'KNX', not Keyring.$|keyring|--keyring-password-file|${password}|${bad_keyrings}/other_root.knxkeys"
  "1|not_xml.knxkeys: line 1: malformed XML: |keyring|--keyring-password-file|${password}|${bad_keyrings}/not_xml.knxkeys"
  "1|empty.knxkeys: line 1: malformed XML: no element found$|keyring|--keyring-password-file|${password}|${bad_keyrings}/empty.knxkeys"
  "1|not_xml.knxkeys: line 1: malformed XML: |log|--keyring|${bad_keyrings}/not_xml.knxkeys|-"
)
set(index 0)
foreach(row IN LISTS keyring_refusals)
  math(EXPR index "${index} + 1")
  string(REPLACE "|" ";" fields "${row}")
  list(POP_FRONT fields status message)
  string(REPLACE "URL" "local:/nonexistent/knxd" fields "${fields}")
  list(GET fields -1 last)
  get_filename_component(last "${last}" NAME)
  list(GET fields 0 command)
  morvane_value_case("keyring-refused:${index}:${command}:${last}" STATUS "${status}"
    STDERR "${message}" ARGS ${fields})
  set_tests_properties("morvane-value:keyring-refused:${index}:${command}:${last}"
    PROPERTIES FIXTURES_REQUIRED morvane_value_bad_keyrings)
endforeach()
# What the signature does not cover: attribute order, blanks, comments.
morvane_value_case(keyring:reordered
  STDOUT_RE "\ndevice\t4\\.0\\.9\t155806854915\t-\n"
  ARGS keyring --keyring-password-file "${password}" "${bad_keyrings}/reordered.knxkeys")
set_tests_properties(morvane-value:keyring:reordered PROPERTIES
  FIXTURES_REQUIRED morvane_value_bad_keyrings)

add_test(NAME morvane-value:make-bad-keyrings
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_CURRENT_SOURCE_DIR}/make_bad_keyrings.py"
          "${bad_keyrings}" "${keyrings}")
set_tests_properties(morvane-value:make-bad-keyrings PROPERTIES
  FIXTURES_SETUP morvane_value_bad_keyrings)

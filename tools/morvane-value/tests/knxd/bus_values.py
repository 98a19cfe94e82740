# Copyright (c) libmorvaneapi developers.
# SPDX-License-Identifier: MIT
#
# What the tests send to the addresses of bus.csv with knxtool, and what
# monitor shows for it: for the knxd cases (bus_cases.py) and the KNXnet/IP
# ones (../knxnetip/knxd_cases.py) alike.

MONITOR_CASES = [
    # knxtool words, DPT and name in bus.csv, text of the value
    (["groupswrite", "1/1/1", "1"], "1.001", "on", "Hall light"),
    (["groupwrite", "1/1/2", "0c", "1a"], "9.001", "21.00 °C",
     "Hall temperature"),
    (["groupwrite", "1/1/3", "80"], "5.001", "50.2 %", "Hall blind"),
]

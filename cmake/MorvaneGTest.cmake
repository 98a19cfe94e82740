# GoogleTest for the tests: the host's installed package.
find_package(GTest REQUIRED)

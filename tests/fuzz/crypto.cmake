# Crypto: the Decrypt fuzz target, and a test that checks our Rijndael-256
# against libmcrypt. libmcrypt is a test oracle only and is linked nowhere
# else; without it the oracle test is simply not built.
airfight_fuzz_target(Decrypt DEPS airfight_crypto)

find_library(AIRFIGHT_MCRYPT_LIBRARY mcrypt)
find_path(AIRFIGHT_MCRYPT_INCLUDE mcrypt.h)
if(AIRFIGHT_MCRYPT_LIBRARY AND AIRFIGHT_MCRYPT_INCLUDE)
  add_executable(tests_crypto_oracle ${CMAKE_CURRENT_SOURCE_DIR}/oracle/MCryptOracleTest.cpp)
  target_include_directories(tests_crypto_oracle PRIVATE ${AIRFIGHT_MCRYPT_INCLUDE})
  target_link_libraries(tests_crypto_oracle PRIVATE airfight_crypto ${AIRFIGHT_MCRYPT_LIBRARY} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(tests_crypto_oracle DISCOVERY_TIMEOUT 60)
else()
  message(STATUS "libmcrypt not found: tests_crypto_oracle is not built")
endif()

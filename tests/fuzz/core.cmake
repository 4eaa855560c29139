# The common database loader.
airfight_fuzz_target(LoadInfo DEPS airfight_core)
# Participant records: a players list from the match server or a file of practice records.
airfight_fuzz_target(PlayersList DEPS airfight_core)

# The common database loader.
airfight_fuzz_target(LoadInfo DEPS airfight_core)

# Game flow: the load screen's "#"-joined data.
airfight_fuzz_target(LoadRequest DEPS airfight_flow)

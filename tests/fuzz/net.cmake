# The server clock's date and time text.
airfight_fuzz_target(ServerClock DEPS airfight_net)

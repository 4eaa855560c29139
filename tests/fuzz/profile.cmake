# The profile's JSON and list forms, and invite-code decoding.
airfight_fuzz_target(ProfileJson DEPS airfight_core)
airfight_fuzz_target(InviteDecode DEPS airfight_core)

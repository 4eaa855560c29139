# Localisation: the dictionary reader and writer, and the text shaper.
airfight_fuzz_target(DicText DEPS airfight_core)

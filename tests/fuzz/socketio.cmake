# Socket.IO packets and the match channel's messages, as a match server sends them.
airfight_fuzz_target(MatchMessages DEPS airfight_net airfight_socketio)

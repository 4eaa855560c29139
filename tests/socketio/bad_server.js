// A match server gone wrong, to show what the game's client does with bad data:
// it answers a match request with broken matches and reports, then one good
// match and one good report, then a frame far too long for any match message.
// Usage: node bad_server.js  (prints "listening on 127.0.0.1:PORT" first)
'use strict';
const http = require('http');
const { Server } = require('socket.io');

const httpServer = http.createServer();
const io = new Server(httpServer, { transports: ['websocket'], maxHttpBufferSize: 1e6 });

const record = (id, team) =>
  `{'id':'${id}','name':'n','team':${team},'league':1,'fighter':1,'slot1':0,'slot2':5,'slot3':10,'mm_score':50}#`;

io.on('connection', (socket) => {
  socket.emit('connected', {});
  socket.on('requestMatch', (p) => {
    const me = p.id;
    const good = record(me, 0) + record('p-other', 4) + record('bot-1', 0) + record('bot-2', 4);
    const twenty = Array.from({ length: 20 }, (_, i) => record(i === 0 ? me : `bot-${i}`, (i % 2) * 4)).join('');
    const crowd = Array.from({ length: 8 }, (_, i) => record(i === 0 ? me : `bot-${i}`, 0)).join('');
    const send = (event, payload) => socket.emit(event, payload);
    send('requestMatch', { matchId: 'm-bad', host: 'p-other', operation: '2', playersData: record(me, 0) + record('p-other', 9) });
    send('requestMatch', { matchId: 'm-bad', host: 'p-other', operation: '2', playersData: twenty });
    send('requestMatch', { matchId: 'm-good', host: 'p-other', operation: '2', playersData: good });
    send('startMatch', { match: 'm-other', operation: '2', sceneNo: '1', playersData: good });
    send('startMatch', { match: 'm-good', operation: '2', sceneNo: '1', playersData: crowd });
    send('startMatch', { match: 'm-good', operation: '2', sceneNo: '1', playersData: good });
    send('pos', { id: 'p-other', match: 'm-other', xyz: '1,2,3' });
    send('pos', { id: 'p-other', match: 'm-good', xyz: 'NaN,2,3' });
    send('pos', { id: 'p-other', match: 'm-good', xyz: '1,2' });
    send('shot', { id: 'p-other', match: 'm-good', slot: 'x', target: me });
    send('shot', { id: 'p-other', match: 'm-other', slot: '1', target: me });
    send('respawn', { id: 'p-other', match: 'm-other' });
    send('pos', { id: 'p-other', match: 'm-good', xyz: '7,8,9' });
    setTimeout(() => send('pos', { id: 'p-other', match: 'm-good', xyz: '1,1,1', pad: 'x'.repeat(100000) }), 300);
  });
});

httpServer.listen(0, '127.0.0.1', () => {
  process.stdout.write(`listening on 127.0.0.1:${httpServer.address().port}\n`);
});
process.on('SIGTERM', () => process.exit(0));

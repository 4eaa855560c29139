// A bad participant against the real match server: two players form a match,
// then one of them (and a stranger) sends what no match may carry. The other
// player must see only the good messages. Exits 0 when the server refused all.
// Usage: node bad_peer.js PORT
'use strict';
const { io } = require('socket.io-client');

const url = `http://127.0.0.1:${process.argv[2]}`;
const fail = (why) => {
  console.log(`FAIL ${why}`);
  process.exit(1);
};
setTimeout(() => fail('timed out'), 15000).unref();

const record = (id, team) =>
  `{'id':'${id}','name':'n','team':${team},'league':1,'fighter':1,'slot1':0,'slot2':5,'slot3':10,'mm_score':50}#`;

function client(id) {
  const s = io(url, { transports: ['websocket'], reconnection: false });
  s.got = [];
  s.onAny((event, payload) => s.got.push([event, payload]));
  s.connectedOnce = new Promise((res) => s.on('connected', res));
  s.matched = new Promise((res) => s.on('requestMatch', res));
  s.request = (operation = '2') => s.emit('requestMatch', { game: 'badpeer', operation, id, mmscore: '50',
    timeout: '0.3', playersCnt: '1', playerData: record(id, 0) });
  return s;
}

const wait = (ms) => new Promise((res) => setTimeout(res, ms));

(async () => {
  const a = client('peer-a');
  const b = client('peer-b');
  const stranger = client('stranger');
  await Promise.all([a.connectedOnce, b.connectedOnce, stranger.connectedOnce]);
  a.request();
  stranger.request('3'); // another operation: never in the same match
  await wait(50);
  b.request();
  const [ma, mb, ms] = await Promise.all([a.matched, b.matched, stranger.matched]);
  if (ma.host !== 'peer-a') fail(`host is ${ma.host}`);
  if (mb.matchId !== ma.matchId || ms.matchId === ma.matchId) fail('matches were not formed per operation');
  const teams = (m) => m.playersData.split('#').filter((r) => r).map((r) => JSON.parse(r.replace(/'/g, '"')).team);
  if (teams(ma).join() !== '0,4,0,4,0,4,0,4') fail(`team battle teams ${teams(ma)}`);
  if (teams(ms).join() !== '0,1,2,3,4,5,6,7') fail(`deathmatch teams ${teams(ms)}`);
  const ids = ma.playersData.match(/'id':'[^']*'/g);
  if (new Set(ids).size !== 8 || ids.filter((i) => i.startsWith("'id':'bot-")).length !== 6) fail(`ids ${ids}`);
  const match = ma.matchId;
  const list = ma.playersData;
  const twenty = Array.from({ length: 20 }, (_, i) => record(i === 0 ? 'peer-a' : i === 1 ? 'peer-b' : `bot-x${i}`, (i % 2) * 4)).join('');

  // Starts the server must refuse.
  a.emit('startMatch', { match, operation: '2', sceneNo: '1', playersData: list.replace("'team':4", "'team':9") });
  a.emit('startMatch', { match, operation: '2', sceneNo: '1', playersData: twenty });
  a.emit('startMatch', { match: 'm-elsewhere', operation: '2', sceneNo: '1', playersData: list });
  b.emit('startMatch', { match, operation: '2', sceneNo: '1', playersData: list }); // not the host
  a.emit('startMatch', { match, operation: '2', sceneNo: '1', playersData: list }); // the good one
  // Reports the server must refuse.
  a.emit('pos', { id: 'peer-a', match: 'm-elsewhere', xyz: '1,2,3' });
  a.emit('pos', { id: 'peer-a', match, xyz: 'NaN,2,3' });
  a.emit('pos', { id: 'peer-a', match, xyz: '1,2' });
  a.emit('pos', { id: 'peer-b', match, xyz: '1,2,3' }); // someone else's id
  a.emit('shot', { id: 'peer-a', match, slot: 'x', target: 'peer-b' });
  a.emit('respawn', { id: 'peer-a', match: 'm-elsewhere' });
  stranger.emit('pos', { id: 'stranger', match, xyz: '1,2,3' }); // not a participant
  a.emit('pos', 'not an object');
  await wait(200);
  // An oversized frame: the server closes the sender's connection.
  const closed = new Promise((res) => a.on('disconnect', res));
  a.emit('pos', { id: 'peer-a', match, xyz: '1,2,3', pad: 'x'.repeat(40000) });
  const reason = await Promise.race([closed, wait(3000).then(() => 'still open')]);
  if (reason === 'still open') fail('an oversized frame was accepted');
  // The good report still goes through, to every participant including its sender.
  b.emit('pos', { id: 'peer-b', match, xyz: '4,5,6' });
  await wait(300);

  const events = b.got.filter(([e]) => e !== 'connected' && e !== 'requestMatch');
  const starts = events.filter(([e]) => e === 'startMatch');
  const reports = events.filter(([e]) => e !== 'startMatch');
  if (starts.length !== 1) fail(`${starts.length} starts reached the other player`);
  if (reports.length !== 1 || reports[0][1].xyz !== '4,5,6' || reports[0][1].id !== 'peer-b')
    fail(`the other player got ${JSON.stringify(reports)}`);
  if (stranger.got.some(([e]) => e === 'pos' || e === 'startMatch')) fail('the stranger heard the match');
  console.log(`OK oversized sender dropped (${reason})`);
  process.exit(0);
})().catch((e) => fail(e.stack));

// The official JavaScript Socket.IO client's echo round trip through the match
// server: join a match of one, then emit "pos" and wait for its relayed echo,
// one at a time. Prints "p50_us p99_us mean_us" of the measured round trips.
// Usage: node socketio_echo.js PORT COUNT WARMUP
'use strict';
const { io } = require('socket.io-client');

const [port, count, warmup] = process.argv.slice(2).map(Number);
const s = io(`http://127.0.0.1:${port}`, { transports: ['websocket'], reconnection: false });
setTimeout(() => { console.error('timed out'); process.exit(1); }, 120000).unref();

s.on('connected', () => {
  s.emit('requestMatch', { game: 'bench-js', operation: '2', id: 'js-bench', mmscore: '50', timeout: '0.2',
    playersCnt: '1',
    playerData: "{'id':'js-bench','name':'b','team':0,'league':1,'fighter':1,'slot1':0,'slot2':5,'slot3':10,'mm_score':50}" });
});
s.on('requestMatch', (m) => {
  const times = [];
  let i = 0;
  let sent = 0n;
  const next = () => {
    sent = process.hrtime.bigint();
    s.emit('pos', { id: 'js-bench', match: m.matchId, xyz: `${i},2.5,-3.25` });
  };
  s.on('pos', () => {
    const us = Number(process.hrtime.bigint() - sent) / 1000;
    if (i >= warmup) times.push(us);
    if (++i < warmup + count) return next();
    times.sort((a, b) => a - b);
    const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
    const mean = times.reduce((a, b) => a + b, 0) / times.length;
    console.log(`${at(0.5).toFixed(1)} ${at(0.99).toFixed(1)} ${mean.toFixed(1)}`);
    process.exit(0);
  });
  next();
});

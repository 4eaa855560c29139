// Match server load: N concurrent matches of 8 clients (the official JavaScript
// client), every client sending its position 5 times a second as the game does.
// Each relayed position carries its send time in x, so every delivery (to all
// 8 participants, the sender's own echo included) gives one relay latency; the
// server processes' CPU time over the measured window is read from /proc.
//
// Usage: node match_load.js --matches N --seconds S [--servers 1|2]
// With --servers 2 a Redis of its own is started and two match servers share it;
// the clients of every match alternate between the two, so every match spans both.
// Prints one JSON line: matches, clients, sent, delivered, p50_ms, p99_ms,
// cpu_ms (the match servers'), redis_cpu_ms, cpu_ms_per_1000_in, cpu_ms_per_1000_out.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const net = require('net');
const { io } = require('socket.io-client');

const args = { matches: 10, seconds: 10, servers: 1 };
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = Number(process.argv[i + 1]);
const kPerMatch = 8;
const kRate = 5;
const kWarmup = 2000;
const here = __dirname;
const serverJs = path.join(here, '..', 'server', 'match', 'server.js');
const children = [];

function fail(why) {
  process.stderr.write(`match_load: ${why}\n`);
  for (const c of children) c.kill('SIGKILL');
  process.exit(1);
}
setTimeout(() => fail('timed out'), (args.seconds + 120) * 1000).unref();

function freePort() {
  return new Promise((resolve) => {
    const s = net.createServer();
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

function startServer(extra) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [serverJs, '--port', '0', ...extra], { stdio: ['ignore', 'pipe', 'ignore'] });
    children.push(child);
    let text = '';
    child.stdout.on('data', (d) => {
      text += d;
      const m = /listening on [\d.]+:(\d+)/.exec(text);
      if (m) resolve({ pid: child.pid, port: Number(m[1]) });
    });
    child.on('exit', () => resolve(null));
  });
}

async function startRedis() {
  const port = await freePort();
  const child = spawn('redis-server', ['--port', String(port), '--bind', '127.0.0.1', '--save', '', '--appendonly', 'no'],
    { stdio: 'ignore' });
  children.push(child);
  for (let i = 0; i < 100; i++) {
    const up = await new Promise((resolve) => {
      const s = net.connect(port, '127.0.0.1', () => { s.end(); resolve(true); });
      s.on('error', () => resolve(false));
    });
    if (up) return port;
    await new Promise((r) => setTimeout(r, 50));
  }
  fail('redis-server did not start');
}

/// utime + stime of a process, in milliseconds.
function cpuMs(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
  const ticks = Number(fields[11]) + Number(fields[12]);
  return (ticks * 1000) / 100; // USER_HZ is 100 on Linux
}

async function main() {
  let extra = [];
  let redisPid = 0;
  if (args.servers === 2) {
    extra = ['--redis', `redis://127.0.0.1:${await startRedis()}`];
    redisPid = children[children.length - 1].pid;
  }
  const servers = [];
  for (let i = 0; i < args.servers; i++) {
    const s = await startServer(extra);
    if (!s) fail('a match server did not start');
    servers.push(s);
  }

  const latencies = [];
  let measuring = false;
  let sent = 0;
  let delivered = 0;
  const start = process.hrtime.bigint();
  const nowMs = () => Number(process.hrtime.bigint() - start) / 1e6;
  const timers = [];
  let ready = 0;
  const total = args.matches * kPerMatch;
  const allReady = new Promise((resolve) => {
    for (let m = 0; m < args.matches; m++) {
      for (let k = 0; k < kPerMatch; k++) {
        const server = servers[(m * kPerMatch + k) % servers.length];
        const id = `load-${m}-${k}`;
        const s = io(`http://127.0.0.1:${server.port}`, { transports: ['websocket'], reconnection: false });
        s.on('connect_error', (e) => fail(`connect: ${e.message}`));
        s.on('connected', () => {
          s.emit('requestMatch', { game: `load-${m}`, operation: '2', id, mmscore: '50', timeout: '30', playersCnt: '1',
            playerData: `{'id':'${id}','name':'n','team':0,'league':1,'fighter':1,'slot1':0,'slot2':5,'slot3':10,'mm_score':50}` });
        });
        s.on('requestMatch', (f) => {
          s.on('pos', (p) => {
            if (!measuring) return;
            delivered++;
            latencies.push(nowMs() - Number(p.xyz.split(',')[0]));
          });
          // Sends spread over the interval, as independent games' would be.
          setTimeout(() => {
            timers.push(setInterval(() => {
              if (measuring) sent++;
              s.emit('pos', { id, match: f.matchId, xyz: `${nowMs().toFixed(3)},120.5,-40.25` });
            }, 1000 / kRate));
          }, Math.random() * (1000 / kRate));
          if (++ready === total) resolve();
        });
      }
    }
  });
  await allReady;
  await new Promise((r) => setTimeout(r, kWarmup));
  const cpu0 = servers.map((s) => cpuMs(s.pid));
  const redis0 = redisPid ? cpuMs(redisPid) : 0;
  measuring = true;
  await new Promise((r) => setTimeout(r, args.seconds * 1000));
  measuring = false;
  const cpu = servers.reduce((sum, s, i) => sum + cpuMs(s.pid) - cpu0[i], 0);
  const redisCpu = redisPid ? cpuMs(redisPid) - redis0 : 0;
  for (const t of timers) clearInterval(t);
  latencies.sort((a, b) => a - b);
  const at = (q) => latencies[Math.min(latencies.length - 1, Math.floor(q * latencies.length))] || 0;
  process.stdout.write(JSON.stringify({
    servers: args.servers, matches: args.matches, clients: total, sent, delivered,
    p50_ms: Number(at(0.5).toFixed(2)), p99_ms: Number(at(0.99).toFixed(2)),
    cpu_ms: Number(cpu.toFixed(0)), redis_cpu_ms: Number(redisCpu.toFixed(0)),
    cpu_ms_per_1000_in: Number(((cpu * 1000) / Math.max(1, sent)).toFixed(2)),
    cpu_ms_per_1000_out: Number(((cpu * 1000) / Math.max(1, delivered)).toFixed(2)),
  }) + '\n');
  for (const c of children) c.kill('SIGTERM');
  process.exit(0);
}

main().catch((e) => fail(e.message));

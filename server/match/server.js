#!/usr/bin/env node
// The match server of the online operations. It forms matches from the players
// who ask for the same game and operation, picks a host, hands out teams and bot
// places, and relays what the participants of one match tell each other. Every
// client simulates the whole fight itself; this process only checks and relays.
//
// Usage: node server.js [--port N] [--host ADDR] [--ping-interval MS] [--ping-timeout MS] [--redis URL]
// Port 0 picks a free port; the first line of standard output is always
// "listening on HOST:PORT". Log lines go to standard error. With --redis the
// queue and the matches live in that Redis and every process given the same
// Redis serves one pool of players; without it one process keeps them in memory.
'use strict';

const http = require('http');
const { Server } = require('socket.io');
const rules = require('./rules');

function parseArgs(argv) {
  const opts = { port: 0, host: '127.0.0.1', pingInterval: 25000, pingTimeout: 20000, redis: '' };
  for (let i = 2; i < argv.length; i++) {
    const a = argv[i];
    const next = () => {
      if (i + 1 >= argv.length) throw new Error(`${a} needs a value`);
      return argv[++i];
    };
    if (a === '--port') opts.port = Number(next());
    else if (a === '--host') opts.host = next();
    else if (a === '--ping-interval') opts.pingInterval = Number(next());
    else if (a === '--ping-timeout') opts.pingTimeout = Number(next());
    else if (a === '--redis') opts.redis = next();
    else throw new Error(`unknown option ${a}`);
  }
  if (!Number.isInteger(opts.port) || opts.port < 0 || opts.port > 65535) throw new Error('bad --port');
  return opts;
}

function log(line) {
  process.stderr.write(`${new Date().toISOString()} ${line}\n`);
}

async function main() {
  let opts;
  try {
    opts = parseArgs(process.argv);
  } catch (e) {
    process.stderr.write(`match server: ${e.message}\n`);
    process.exit(2);
  }

  const httpServer = http.createServer((req, res) => {
    res.writeHead(404, { 'Content-Type': 'text/plain' });
    res.end('not found\n');
  });
  const io = new Server(httpServer, {
    transports: ['websocket', 'polling'],
    maxHttpBufferSize: rules.kMaxFrameBytes,
    pingInterval: opts.pingInterval,
    pingTimeout: opts.pingTimeout,
    serveClient: false,
    cors: { origin: false },
  });

  const link = {
    log,
    send: (socketId, event, payload) => io.to(socketId).emit(event, payload),
    join: (socketId, room) => io.in(socketId).socketsJoin(room),
    relay: (room, event, payload) => io.to(room).emit(event, payload),
  };
  let matches;
  let redisClients = [];
  if (opts.redis) {
    const { createClient } = require('redis');
    const { createAdapter } = require('@socket.io/redis-adapter');
    const { PoolMatchTable } = require('./pool');
    const pub = createClient({ url: opts.redis });
    const sub = pub.duplicate();
    const store = pub.duplicate();
    redisClients = [pub, sub, store];
    for (const c of redisClients) c.on('error', (e) => log(`redis: ${e.message}`));
    await Promise.all(redisClients.map((c) => c.connect()));
    io.adapter(createAdapter(pub, sub));
    matches = new PoolMatchTable(link, store);
    log(`match pool on ${opts.redis}`);
  } else {
    matches = new rules.MatchTable(link);
  }

  io.on('connection', (socket) => {
    socket.emit('connected', {});
    for (const event of rules.kEvents) {
      socket.on(event, (payload) => {
        Promise.resolve()
          .then(() => matches.handle(socket.id, event, payload))
          .catch((e) => log(`refused ${event} from ${socket.id}: ${e.message}`));
      });
    }
    socket.onAny((event) => {
      if (!rules.kEvents.includes(event)) log(`refused ${String(event).slice(0, 40)} from ${socket.id}: unknown event`);
    });
    socket.on('disconnect', () => matches.leave(socket.id));
  });

  httpServer.listen(opts.port, opts.host, () => {
    const addr = httpServer.address();
    process.stdout.write(`listening on ${addr.address}:${addr.port}\n`);
    log(`match server listening on ${addr.address}:${addr.port}`);
  });

  const stop = () => {
    matches.stop();
    io.close();
    for (const c of redisClients) c.quit().catch(() => {});
    httpServer.close(() => process.exit(0));
    setTimeout(() => process.exit(0), 1000).unref();
  };
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
}

main().catch((e) => {
  process.stderr.write(`match server: ${e.message}\n`);
  process.exit(1);
});

// Matches and the waiting queue kept in Redis, so several match-server processes
// (behind any load balancer, sharing rooms through the Redis adapter) form one
// pool: a player on one process can meet a player on another. The rules are
// those of rules.js; only where the state lives differs. Each queue is formed by
// whichever process wins its short Redis lock when the queue falls due.
'use strict';

const R = require('./rules');

const kTickMs = 50;
const kLockMs = 2000;

class PoolMatchTable {
  constructor(io, redis) {
    this.io = io;
    this.redis = redis;
    this.local = new Map(); // socket id -> { match, playerId } once known, for the relay checks
    this.timer = setInterval(() => this.tick().catch((e) => io.log(`pool tick failed: ${e.message}`)), kTickMs);
  }

  stop() {
    clearInterval(this.timer);
  }

  async handle(socketId, event, payload) {
    R.requireObject(payload);
    switch (event) {
      case 'requestMatch': return this.request(socketId, payload);
      case 'startMatch': return this.start(socketId, payload);
      case 'pos': return this.pos(socketId, payload);
      case 'shot': return this.shot(socketId, payload);
      case 'respawn': return this.respawn(socketId, payload);
      default: R.refuse('unknown event');
    }
  }

  async socketState(socketId) {
    const v = await this.redis.get(`mm:sock:${socketId}`);
    return v ? JSON.parse(v) : null;
  }

  async request(socketId, p) {
    const game = R.text(p, 'game', R.kMaxIdChars);
    const operation = R.wholeNumber(p, 'operation', 0, 99);
    const id = R.text(p, 'id', R.kMaxIdChars);
    if (id.length === 0 || id.startsWith('bot-')) R.refuse('"id" is not a player id');
    const mmscore = R.wholeNumber(p, 'mmscore', 0, 100);
    const timeout = R.decimal(p, 'timeout', R.kMinTimeout, R.kMaxTimeout);
    const player = R.parseRecord(R.text(p, 'playerData', R.kMaxRecordChars + 1).replace(/#\s*$/, ''));
    if (player.id !== id) R.refuse('"playerData" is another player\'s');
    const known = await this.socketState(socketId);
    if (known && known.match) R.refuse('already in a match');
    if (known && known.queueKey) await this.redis.lRem(`mm:q:${known.queueKey}`, 1, known.entry);

    const key = `${game}|${operation}`;
    const deadline = Date.now() + timeout * 1000;
    const entry = JSON.stringify({ socketId, id, mmscore, player, operation, deadline });
    const waiting = await this.redis.rPush(`mm:q:${key}`, entry);
    await this.redis.set(`mm:sock:${socketId}`, JSON.stringify({ queueKey: key, entry }));
    await this.redis.zAdd('mm:due', { score: waiting >= R.kMaxParticipants ? 0 : deadline, value: key }, { LT: true });
    this.io.log(`queue ${key}: ${id} waits (${waiting} waiting, ${timeout.toFixed(2)} s)`);
  }

  async tick() {
    const due = await this.redis.zRangeByScore('mm:due', 0, Date.now());
    for (const key of due) {
      const won = await this.redis.set(`mm:lock:${key}`, String(process.pid), { NX: true, PX: kLockMs });
      if (won !== 'OK') continue;
      try {
        await this.form(key);
      } finally {
        await this.redis.del(`mm:lock:${key}`);
      }
    }
  }

  async form(key) {
    const q = `mm:q:${key}`;
    const taken = await this.redis.lRange(q, 0, R.kMaxParticipants - 1);
    if (taken.length > 0) await this.redis.lTrim(q, taken.length, -1);
    const rest = (await this.redis.lRange(q, 0, -1)).map((e) => JSON.parse(e));
    if (rest.length === 0) await this.redis.zRem('mm:due', key);
    else {
      const next = rest.length >= R.kMaxParticipants ? 0 : Math.min(...rest.map((w) => w.deadline));
      await this.redis.zAdd('mm:due', { score: next, value: key });
    }
    if (taken.length === 0) return;

    const humans = taken.map((e) => JSON.parse(e));
    const operation = humans[0].operation;
    const matchId = `m-pool-${await this.redis.incr('mm:seq')}`;
    const records = humans.map((w, i) => ({ ...w.player, team: R.teamOf(operation, i) }));
    for (let i = humans.length; i < R.kMaxParticipants; i++) {
      records.push({ id: `bot-${matchId}-${i}`, name: '', team: R.teamOf(operation, i), league: 0, fighter: 0,
        slot1: 0, slot2: 5, slot3: 10, mm_score: 0 });
    }
    const playersData = records.map((r) => R.recordText(r) + '#').join('');
    const host = humans[0].id;
    const members = Object.fromEntries(humans.map((w) => [w.socketId, w.id]));
    await this.redis.hSet(`mm:match:${matchId}`, { operation: String(operation), host, hostSocket: humans[0].socketId,
      started: '0' });
    await this.redis.hSet(`mm:members:${matchId}`, members);
    for (const w of humans) {
      await this.redis.set(`mm:sock:${w.socketId}`, JSON.stringify({ match: matchId, playerId: w.id }));
      this.io.join(w.socketId, matchId);
      this.io.send(w.socketId, 'requestMatch', { matchId, host, operation: String(operation), playersData });
    }
    this.io.log(`match ${matchId} formed: ${key}, ${humans.length} player(s), host ${host}`);
  }

  async member(socketId, p) {
    const matchId = R.text(p, 'match', R.kMaxIdChars);
    let s = this.local.get(socketId);
    if (!s || s.match !== matchId) {
      s = await this.socketState(socketId);
      if (s && s.match) this.local.set(socketId, s);
    }
    if (!s || s.match !== matchId) R.refuse(`not a participant of ${matchId}`);
    return { matchId, playerId: s.playerId };
  }

  async start(socketId, p) {
    const { matchId } = await this.member(socketId, p);
    const match = await this.redis.hGetAll(`mm:match:${matchId}`);
    if (!match || !match.hostSocket) R.refuse(`no match ${matchId}`);
    if (match.hostSocket !== socketId) R.refuse('only the host starts the match');
    const operation = R.wholeNumber(p, 'operation', 0, 99);
    if (String(operation) !== match.operation) R.refuse('"operation" is not the match\'s');
    const sceneNo = R.wholeNumber(p, 'sceneNo', 1, 99);
    const playersData = R.text(p, 'playersData', R.kMaxPlayersDataChars);
    const records = R.parsePlayersList(playersData);
    const members = await this.redis.hGetAll(`mm:members:${matchId}`);
    const humans = Object.values(members);
    const ids = new Set(records.map((r) => r.id));
    for (const id of humans) if (!ids.has(id)) R.refuse(`the players list leaves out ${id}`);
    for (const r of records) if (!r.id.startsWith('bot-') && !humans.includes(r.id)) R.refuse(`${r.id} is not in the match`);
    if ((await this.redis.hIncrBy(`mm:match:${matchId}`, 'started', 1)) !== 1) R.refuse('the match has started');
    // To the members by their own rooms: a join made on another process may still be on its way.
    this.io.relay(Object.keys(members), 'startMatch',
      { match: matchId, operation: String(operation), sceneNo: String(sceneNo), playersData });
    this.io.log(`match ${matchId} started: scene ${sceneNo}, ${records.length} participant(s)`);
  }

  async sender(socketId, p) {
    const m = await this.member(socketId, p);
    const id = R.text(p, 'id', R.kMaxIdChars);
    if (id !== m.playerId) R.refuse('"id" is another participant\'s');
    return m;
  }

  async pos(socketId, p) {
    const { matchId, playerId } = await this.sender(socketId, p);
    const xyz = R.text(p, 'xyz', 96);
    const parts = xyz.split(',');
    if (parts.length !== 3 || !parts.every((v) => /^\s*-?\d+(\.\d+)?([eE][-+]?\d+)?\s*$/.test(v) && Number.isFinite(Number(v))))
      R.refuse('"xyz" is not three finite numbers');
    this.io.relay(matchId, 'pos', { id: playerId, match: matchId, xyz });
  }

  async shot(socketId, p) {
    const { matchId, playerId } = await this.sender(socketId, p);
    const slot = R.wholeNumber(p, 'slot', 0, R.kMaxSlot);
    const target = R.text(p, 'target', R.kMaxIdChars);
    this.io.relay(matchId, 'shot', { id: playerId, match: matchId, slot: String(slot), target });
  }

  async respawn(socketId, p) {
    const { matchId, playerId } = await this.sender(socketId, p);
    this.io.relay(matchId, 'respawn', { id: playerId, match: matchId });
  }

  leave(socketId) {
    this.local.delete(socketId);
    this.leaveAsync(socketId).catch((e) => this.io.log(`leave of ${socketId} failed: ${e.message}`));
  }

  async leaveAsync(socketId) {
    const s = await this.socketState(socketId);
    await this.redis.del(`mm:sock:${socketId}`);
    if (!s) return;
    if (s.queueKey) await this.redis.lRem(`mm:q:${s.queueKey}`, 1, s.entry);
    if (!s.match) return;
    await this.redis.hDel(`mm:members:${s.match}`, socketId);
    const left = await this.redis.hLen(`mm:members:${s.match}`);
    this.io.log(`match ${s.match}: ${s.playerId} left (${left} left)`);
    if (left === 0) {
      await this.redis.del([`mm:match:${s.match}`, `mm:members:${s.match}`]);
      this.io.log(`match ${s.match} ended`);
    }
  }
}

module.exports = { PoolMatchTable };

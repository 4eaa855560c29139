// What the match server accepts and how it forms matches. Kept apart from the
// socket set-up so the rules read in one place.
'use strict';

const kEvents = ['requestMatch', 'startMatch', 'pos', 'shot', 'respawn'];
/// Participants of one match, bots included.
const kMaxParticipants = 8;
/// Participants of one team in a team mode.
const kMaxPerTeam = 7;
/// Longest WebSocket message accepted; anything longer closes the connection.
const kMaxFrameBytes = 16 * 1024;
const kMaxIdChars = 64;
const kMaxRecordChars = 512;
const kMaxPlayersDataChars = kMaxParticipants * (kMaxRecordChars + 1);
/// Longest and shortest wait for other players a request may ask for, in seconds.
const kMinTimeout = 0.2;
const kMaxTimeout = 30;
/// The deathmatch operation: every participant on a team of its own.
const kDeathmatch = 3;
/// Slots a relayed shot may name.
const kMaxSlot = 9;

class Refusal extends Error {}

function refuse(why) {
  throw new Refusal(why);
}

function requireObject(payload) {
  if (payload === null || typeof payload !== 'object' || Array.isArray(payload)) refuse('not an object');
  return payload;
}

function text(payload, key, maxChars) {
  const v = payload[key];
  if (typeof v !== 'string') refuse(`"${key}" is not a text`);
  if (v.length > maxChars) refuse(`"${key}" is longer than ${maxChars}`);
  return v;
}

function wholeNumber(payload, key, lo, hi) {
  const v = text(payload, key, 12).trim();
  if (!/^-?\d+$/.test(v)) refuse(`"${key}" is not a whole number`);
  const n = Number(v);
  if (n < lo || n > hi) refuse(`"${key}" is outside ${lo}..${hi}`);
  return n;
}

function decimal(payload, key, lo, hi) {
  const v = text(payload, key, 24).trim();
  if (!/^-?\d+(\.\d+)?$/.test(v)) refuse(`"${key}" is not a decimal number`);
  const n = Number(v);
  if (!(n >= lo && n <= hi)) refuse(`"${key}" is outside ${lo}..${hi}`);
  return n;
}

/// One record of the players list: its JSON object in single quotes.
function parseRecord(recordText) {
  if (recordText.length > kMaxRecordChars) refuse('a record is too long');
  let r;
  try {
    r = JSON.parse(recordText.replace(/'/g, '"'));
  } catch (e) {
    refuse('a record does not parse');
  }
  requireObject(r);
  if (typeof r.id !== 'string' || r.id.length === 0 || r.id.length > kMaxIdChars) refuse('a record has no id');
  for (const k of ['team', 'league', 'fighter', 'slot1', 'slot2', 'slot3', 'mm_score']) {
    if (k in r && !Number.isInteger(r[k])) refuse(`a record's ${k} is not a whole number`);
  }
  if (!Number.isInteger(r.team) || r.team < 0 || r.team > 7) refuse('a record\'s team is outside 0..7');
  return r;
}

function recordText(r) {
  const ordered = {
    id: r.id,
    name: typeof r.name === 'string' ? r.name : '',
    team: r.team | 0,
    league: r.league | 0,
    fighter: r.fighter | 0,
    slot1: r.slot1 | 0,
    slot2: r.slot2 | 0,
    slot3: r.slot3 | 0,
    mm_score: r.mm_score | 0,
  };
  // Quotes inside names would end the text form early; the game drops them too.
  ordered.name = ordered.name.replace(/['"\\#]/g, '');
  return JSON.stringify(ordered).replace(/"/g, "'");
}

/// A players list: at most 8 records, unique ids, teams 0..7 with at most 7 on one.
function parsePlayersList(listText) {
  if (listText.length > kMaxPlayersDataChars) refuse('the players list is too long');
  const records = listText.split('#').filter((p) => p.trim().length > 0).map(parseRecord);
  if (records.length === 0) refuse('the players list is empty');
  if (records.length > kMaxParticipants) refuse(`more than ${kMaxParticipants} participants`);
  const ids = new Set();
  const perTeam = new Map();
  for (const r of records) {
    if (ids.has(r.id)) refuse(`the id ${r.id} comes twice`);
    ids.add(r.id);
    perTeam.set(r.team, (perTeam.get(r.team) || 0) + 1);
    if (perTeam.get(r.team) > kMaxPerTeam) refuse(`more than ${kMaxPerTeam} on team ${r.team}`);
  }
  return records;
}

function teamOf(operation, index) {
  if (operation === kDeathmatch) return index;
  return index % 2 === 0 ? 0 : 4;
}

class MatchTable {
  constructor(io) {
    this.io = io;
    this.queues = new Map(); // "game|operation" -> { waiting: [...], timer }
    this.matches = new Map(); // match id -> match
    this.sockets = new Map(); // socket id -> { match, playerId, queueKey }
    this.nextMatch = 1;
  }

  stop() {
    for (const q of this.queues.values()) clearTimeout(q.timer);
    this.queues.clear();
  }

  handle(socketId, event, payload) {
    requireObject(payload);
    switch (event) {
      case 'requestMatch': return this.request(socketId, payload);
      case 'startMatch': return this.start(socketId, payload);
      case 'pos': return this.pos(socketId, payload);
      case 'shot': return this.shot(socketId, payload);
      case 'respawn': return this.respawn(socketId, payload);
      default: refuse('unknown event');
    }
  }

  request(socketId, p) {
    const game = text(p, 'game', kMaxIdChars);
    const operation = wholeNumber(p, 'operation', 0, 99);
    const id = text(p, 'id', kMaxIdChars);
    if (id.length === 0 || id.startsWith('bot-')) refuse('"id" is not a player id');
    const mmscore = wholeNumber(p, 'mmscore', 0, 100);
    const timeout = decimal(p, 'timeout', kMinTimeout, kMaxTimeout);
    const player = parseRecord(text(p, 'playerData', kMaxRecordChars + 1).replace(/#\s*$/, ''));
    if (player.id !== id) refuse('"playerData" is another player\'s');
    const known = this.sockets.get(socketId);
    if (known && known.match) refuse('already in a match');
    if (known && known.queueKey) this.dequeue(socketId);

    const key = `${game}|${operation}`;
    let q = this.queues.get(key);
    if (!q) {
      q = { game, operation, waiting: [], timer: null };
      this.queues.set(key, q);
    }
    q.waiting = q.waiting.filter((w) => w.id !== id);
    q.waiting.push({ socketId, id, mmscore, player, deadline: Date.now() + timeout * 1000 });
    this.sockets.set(socketId, { match: null, playerId: id, queueKey: key });
    this.io.log(`queue ${key}: ${id} waits (${q.waiting.length} waiting, ${timeout.toFixed(2)} s)`);
    if (q.waiting.length >= kMaxParticipants) this.form(key);
    else this.arm(key);
  }

  arm(key) {
    const q = this.queues.get(key);
    if (!q) return;
    clearTimeout(q.timer);
    if (q.waiting.length === 0) {
      this.queues.delete(key);
      return;
    }
    const first = Math.min(...q.waiting.map((w) => w.deadline));
    q.timer = setTimeout(() => this.form(key), Math.max(0, first - Date.now()));
  }

  form(key) {
    const q = this.queues.get(key);
    if (!q) return;
    clearTimeout(q.timer);
    const humans = q.waiting.splice(0, kMaxParticipants);
    const matchId = `m-${process.pid}-${this.nextMatch++}`;
    const records = humans.map((w, i) => ({ ...w.player, team: teamOf(q.operation, i) }));
    for (let i = humans.length; i < kMaxParticipants; i++) {
      records.push({ id: `bot-${matchId}-${i}`, name: '', team: teamOf(q.operation, i), league: 0, fighter: 0,
        slot1: 0, slot2: 5, slot3: 10, mm_score: 0 });
    }
    const playersData = records.map((r) => recordText(r) + '#').join('');
    const host = humans[0].id;
    const match = { id: matchId, operation: q.operation, host, hostSocket: humans[0].socketId, started: false,
      members: new Map(humans.map((w) => [w.socketId, w.id])) };
    this.matches.set(matchId, match);
    for (const w of humans) {
      this.sockets.set(w.socketId, { match: matchId, playerId: w.id, queueKey: null });
      this.io.join(w.socketId, matchId);
      this.io.send(w.socketId, 'requestMatch',
        { matchId, host, operation: String(q.operation), playersData });
    }
    this.io.log(`match ${matchId} formed: ${key}, ${humans.length} player(s), host ${host}`);
    this.arm(key);
  }

  member(socketId, p) {
    const matchId = text(p, 'match', kMaxIdChars);
    const s = this.sockets.get(socketId);
    if (!s || s.match !== matchId) refuse(`not a participant of ${matchId}`);
    const match = this.matches.get(matchId);
    if (!match) refuse(`no match ${matchId}`);
    return { match, playerId: s.playerId };
  }

  start(socketId, p) {
    const { match } = this.member(socketId, p);
    if (match.hostSocket !== socketId) refuse('only the host starts the match');
    if (match.started) refuse('the match has started');
    const operation = wholeNumber(p, 'operation', 0, 99);
    if (operation !== match.operation) refuse('"operation" is not the match\'s');
    const sceneNo = wholeNumber(p, 'sceneNo', 1, 99);
    const playersData = text(p, 'playersData', kMaxPlayersDataChars);
    const records = parsePlayersList(playersData);
    const ids = new Set(records.map((r) => r.id));
    for (const id of match.members.values()) if (!ids.has(id)) refuse(`the players list leaves out ${id}`);
    for (const r of records) {
      if (!r.id.startsWith('bot-') && ![...match.members.values()].includes(r.id)) refuse(`${r.id} is not in the match`);
    }
    match.started = true;
    this.io.relay(match.id, 'startMatch',
      { match: match.id, operation: String(operation), sceneNo: String(sceneNo), playersData });
    this.io.log(`match ${match.id} started: scene ${sceneNo}, ${records.length} participant(s)`);
  }

  sender(socketId, p) {
    const m = this.member(socketId, p);
    const id = text(p, 'id', kMaxIdChars);
    if (id !== m.playerId) refuse('"id" is another participant\'s');
    return m;
  }

  pos(socketId, p) {
    const { match, playerId } = this.sender(socketId, p);
    const xyz = text(p, 'xyz', 96);
    const parts = xyz.split(',');
    if (parts.length !== 3 || !parts.every((v) => /^\s*-?\d+(\.\d+)?([eE][-+]?\d+)?\s*$/.test(v) && Number.isFinite(Number(v))))
      refuse('"xyz" is not three finite numbers');
    this.io.relay(match.id, 'pos', { id: playerId, match: match.id, xyz });
  }

  shot(socketId, p) {
    const { match, playerId } = this.sender(socketId, p);
    const slot = wholeNumber(p, 'slot', 0, kMaxSlot);
    const target = text(p, 'target', kMaxIdChars);
    this.io.relay(match.id, 'shot', { id: playerId, match: match.id, slot: String(slot), target });
  }

  respawn(socketId, p) {
    const { match, playerId } = this.sender(socketId, p);
    this.io.relay(match.id, 'respawn', { id: playerId, match: match.id });
  }

  dequeue(socketId) {
    const s = this.sockets.get(socketId);
    if (!s || !s.queueKey) return;
    const q = this.queues.get(s.queueKey);
    if (q) {
      q.waiting = q.waiting.filter((w) => w.socketId !== socketId);
      this.arm(s.queueKey);
    }
    s.queueKey = null;
  }

  leave(socketId) {
    const s = this.sockets.get(socketId);
    if (!s) return;
    this.dequeue(socketId);
    const match = s.match && this.matches.get(s.match);
    if (match) {
      match.members.delete(socketId);
      this.io.log(`match ${match.id}: ${s.playerId} left (${match.members.size} left)`);
      if (match.members.size === 0) {
        this.matches.delete(match.id);
        this.io.log(`match ${match.id} ended`);
      }
    }
    this.sockets.delete(socketId);
  }
}

module.exports = {
  kEvents, kMaxFrameBytes, kMaxParticipants, kMaxIdChars, kMaxRecordChars, kMaxPlayersDataChars, kMinTimeout,
  kMaxTimeout, kMaxSlot, MatchTable, Refusal, refuse, requireObject, text, wholeNumber, decimal, parseRecord,
  recordText, parsePlayersList, teamOf,
};

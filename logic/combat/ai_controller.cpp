// Kind 570: picks the acting unit's behaviour once, hands the search to one
// evaluator (two for a hurt caster that falls back to healing itself) and
// raises aiDone in the frame that sees the last one finish. It makes no
// budget checks of its own.
#include "host/start/kernel.h"
#include "logic/combat/ai_signals.h"
#include "logic/combat/ai_work.h"
#include "logic/combat/enemy_ai.h"
#include "logic/core/game_state.h"

namespace KS_EDITION_NS {

namespace {

enum ControllerStep : u16 {
  CHOOSE = 0,
  ATTACK = 1,
  SPELL = 2,
  HEAL_SELF = 3,
  SPELL_OR_HEAL = 4,
  RETREAT_ONLY = 5,
  ESCAPE = 6,
  FINISH = 99,
};

constexpr int kRetreatMap = 21;
constexpr int kEscapeMap = 26;

// The behaviour for spell s when it is the one to cast: c is the category
// of the unit's first spell, whichever spell is cast.
u16 DecideForSpell(const BattleUnit* u, int s, int c) {
  if (c == SPELL_DAMAGE) return SPELL;
  const bool low = u->healthRatio < kLowHealth;
  const SpellRecord& r = AiSpellRecord(s);
  if (r.range == 0 && r.field == 0) return low ? HEAL_SELF : ATTACK;
  return u->unitCategory == 6 || low ? SPELL_OR_HEAL : ATTACK;
}

u16 ChooseBehaviour(const BattleUnit* u) {
  if (gState.mapNum == kRetreatMap) return RETREAT_ONLY;
  if (u->characterId == kEscapingCharacter || gState.mapNum == kEscapeMap) return ESCAPE;
  const int s0 = u->spells[0], s1 = u->spells[1];
  if (s0 == 0) return ATTACK;  // currentSpell keeps the last action's spell
  const int c = static_cast<s8>(AiSpellCategory(s0) & 0xFF);
  const auto afford = [u](int s) { return u->mp >= AiSpellRecord(s).mpCost; };
  const bool low = u->healthRatio < kLowHealth;
  if (!afford(s0)) {
    currentSpell = static_cast<s16>(s1);  // 0 when there is no second spell
    if (s1 == 0 || !afford(s1) || c == -1) return ATTACK;
    return DecideForSpell(u, s1, c);
  }
  if (s1 == 0 || !afford(s1)) {
    currentSpell = static_cast<s16>(c == -1 ? s1 : s0);
    return c == -1 ? ATTACK : DecideForSpell(u, s0, c);
  }
  if (c == -1) {
    currentSpell = static_cast<s16>(s1);
    return ATTACK;
  }
  if (c == SPELL_DAMAGE) {
    currentSpell = static_cast<s16>(ConsoleRand() & 1 ? s1 : s0);
    return SPELL;
  }
  if (!low) {
    currentSpell = static_cast<s16>(s1);
    return SPELL;
  }
  currentSpell = static_cast<s16>(s0);
  const SpellRecord& r = AiSpellRecord(s0);
  return r.range != 0 || r.field != 0 ? SPELL_OR_HEAL : HEAL_SELF;
}

// Spawns an evaluator on the controller's tile. A full pool hands out the
// spare object, which never runs: then the unit stays, decided at once.
bool SpawnEvaluator(GameObject* o, u16 kind) {
  GameObject* e = SpawnObject();
  if (IsDummyObject(e)) {
    DecideToStay(TileRowOf(o), TileColumnOf(o));
    gAiStayForced = true;
    evaluatorDone = 1;
    return false;
  }
  e->kind = kind;
  e->x = o->x;
  e->z = o->z;
  return true;
}

// A self-heal aims at the tile the unit ends on.
void HealWhereStanding() {
  if (gAiStayForced) return;
  aiActionKind = AI_ACTION_SPELL;
  AiDecision.aiTargetColumn = AiDecision.aiDestColumn;
  AiDecision.aiTargetRow = AiDecision.aiDestRow;
}

}  // namespace

void RunAiController(GameObject* obj) {
  AiObject* o = AiView(obj);
  switch (o->step) {
    case CHOOSE: {
      gAiStayForced = false;
      evaluatorDone = 0;
      const BattleUnit* u = UnitOnTile(TileRowOf(obj), TileColumnOf(obj));
      if (!u) {
        DecideToStay(TileRowOf(obj), TileColumnOf(obj));
        o->step = FINISH;
        break;
      }
      o->step = ChooseBehaviour(u);
      return;
    }
    case ATTACK:
    case SPELL:
    case HEAL_SELF:
    case SPELL_OR_HEAL:
    case RETREAT_ONLY:
    case ESCAPE: {
      if (o->phase == 0) {
        static constexpr u16 kFirstEvaluator[] = {0,
                                                  KIND_AI_ATTACK_EVALUATOR,
                                                  KIND_AI_SPELL_EVALUATOR,
                                                  KIND_AI_RETREAT_EVALUATOR,
                                                  KIND_AI_SPELL_EVALUATOR,
                                                  KIND_AI_RETREAT_EVALUATOR,
                                                  KIND_AI_ESCAPE_EVALUATOR};
        if (o->step == RETREAT_ONLY || o->step == ESCAPE) evaluatorDone = 0;
        SpawnEvaluator(obj, kFirstEvaluator[o->step]);
        o->phase = 1;
      }
      if (evaluatorDone != 1) return;
      if (o->step == HEAL_SELF) {
        HealWhereStanding();
      } else if (o->step == SPELL_OR_HEAL) {
        if (o->phase == 1 && gAiHealFallback && !gAiStayForced) {
          evaluatorDone = 0;
          SpawnEvaluator(obj, KIND_AI_RETREAT_EVALUATOR);
          o->phase = 2;
          if (evaluatorDone != 1) return;
        }
        if (o->phase == 2) HealWhereStanding();
      }
      o->step = FINISH;
      break;
    }
    default:
      break;
  }
  if (o->step == FINISH) {
    aiDone = 1;
    obj->kind = 0;
  }
}

}  // namespace KS_EDITION_NS

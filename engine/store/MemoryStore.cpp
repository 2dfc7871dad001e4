/*
 * Keeps typed values in an ordered map and gives the store interface its destructor. The getters
 * go through Find and compare the stored type, while the setters pass CheckKey first and replace
 * the whole entry, so a key holds one type at a time.
 */
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine::store {

KeyValueStore::~KeyValueStore() = default;

namespace {
bool CheckKey(const std::string& key, const char* operation) {
    if (!key.empty()) return true;
    Log::Warn("KeyValueStore::{}: the key is empty; give every value a name", operation);
    return false;
}
}  // namespace

const StoredValue* MemoryStore::Find(const std::string& key) const {
    auto it = values_.find(key);
    // Points into the map: a later write to the key changes the value behind it, and deleting the
    // key ends its life.
    return it == values_.end() ? nullptr : &it->second;
}

int MemoryStore::GetInt(const std::string& key, int def) {
    const StoredValue* v = Find(key);
    return v && v->type == StoredValue::Type::Int ? v->intValue : def;
}

float MemoryStore::GetFloat(const std::string& key, float def) {
    const StoredValue* v = Find(key);
    return v && v->type == StoredValue::Type::Float ? v->floatValue : def;
}

std::string MemoryStore::GetString(const std::string& key, std::string def) {
    const StoredValue* v = Find(key);
    return v && v->type == StoredValue::Type::String ? v->stringValue : std::move(def);
}

void MemoryStore::SetInt(const std::string& key, int value) {
    // The check comes first because operator[] would already create an entry for the empty key.
    if (CheckKey(key, "SetInt")) values_[key] = StoredValue::Int(value);
}

void MemoryStore::SetFloat(const std::string& key, float value) {
    if (CheckKey(key, "SetFloat")) values_[key] = StoredValue::Float(value);
}

void MemoryStore::SetString(const std::string& key, std::string value) {
    if (CheckKey(key, "SetString")) values_[key] = StoredValue::String(std::move(value));
}

bool MemoryStore::HasKey(const std::string& key) { return values_.count(key) != 0; }

// Erasing an absent key does nothing.
void MemoryStore::DeleteKey(const std::string& key) { values_.erase(key); }

void MemoryStore::DeleteAll() { values_.clear(); }

}  // namespace engine::store

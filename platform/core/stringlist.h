#pragma once
// The class library's string list: lines of bytes, each with an object pointer it does not own.
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStrings
{
public:
    virtual ~TStrings() = default;

    virtual int Count() const = 0;
    virtual const std::string& Strings(int index) const = 0;
    virtual void PutString(int index, std::string s) = 0;
    virtual void* Objects(int index) const = 0;
    virtual void PutObject(int index, void* object) = 0;
    virtual int AddObject(std::string s, void* object) = 0;
    virtual void InsertObject(int index, std::string s, void* object) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual int IndexOf(std::string_view s) const;

    const std::string& operator[](int index) const { return Strings(index); }
    int Add(std::string s) { return AddObject(std::move(s), nullptr); }
    void Insert(int index, std::string s) { InsertObject(index, std::move(s), nullptr); }
    void AddStrings(const TStrings& other);
    void Assign(const TStrings& other);

    // Every line followed by CR LF.
    std::string Text() const;
    // Splits at CR, LF and CR LF; a last line without a line end counts.
    void SetText(std::string_view text);

protected:
    virtual int CompareStrings(std::string_view a, std::string_view b) const;
};

class TStringList : public TStrings
{
public:
    int Count() const override { return static_cast<int>(items_.size()); }
    const std::string& Strings(int index) const override;
    void PutString(int index, std::string s) override;
    void* Objects(int index) const override;
    void PutObject(int index, void* object) override;
    int AddObject(std::string s, void* object) override;
    void InsertObject(int index, std::string s, void* object) override;
    void Delete(int index) override;
    void Clear() override { items_.clear(); }
    int IndexOf(std::string_view s) const override;

    // Binary search of a sorted list: true when found; index is where s is or would go.
    bool Find(std::string_view s, int& index) const;
    void Sort();

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool caseSensitive);
    TDuplicates Duplicates = dupIgnore;

protected:
    int CompareStrings(std::string_view a, std::string_view b) const override;

private:
    struct Item
    {
        std::string text;
        void* object;
    };
    void Check(int index) const;
    std::vector<Item> items_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
};

} // namespace plat

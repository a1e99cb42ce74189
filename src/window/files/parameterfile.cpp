// Parameter sets in ".el" files: the pages as a parameter set, and back.
#include "window/app/tform1.h"
#include "core/params/parameterset.h"
#include <QDir>

params::ParameterSet TForm1::pageSet() const
{
    params::ParameterSet set;
    for (int i = 0; i < int(params::Parameters.size()); ++i)
        set.set(i, readField(params::Parameters[i]));
    return set;
}

void TForm1::showSet(const params::ParameterSet &set)
{
    for (int i = 0; i < int(params::Parameters.size()); ++i)
        writeField(params::Parameters[i], set.value(i));
}

void TForm1::ReadParameterFile(const QString &path)
{
    params::ParameterSet set;
    set.load(path);
    showSet(set);
    noteBaseline();
}

void TForm1::WriteParameterFile(const QString &path)
{
    const QString target = env().places.parameterFileForWriting(path);
    if (target != path)
        QDir().mkpath(env().places.configDir);
    pageSet().save(target);
    noteBaseline();
}
